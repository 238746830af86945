#pragma once
// One document of the scripts' XML cache, under the name it was loaded or
// created with.
#include <memory>
#include <string>

#include "XMLDocument.h"

struct tagXMLLoaderData
{
    std::shared_ptr<XMLDocument> Document;
    std::string Name;
};
