#pragma once
// The entries of one type of a player's normal dictionary: the saved record
// of each entry filed under its key, at most one per key, in ascending key
// order byte by byte. Owns its records.
#include <string>

#include "tagRoleNomalDict.h"
#include "foundation/AIndexListPro.h"

class RoleNomalDict : public AIndexListPro<std::string, tagRoleNomalDict>
{
public:
    RoleNomalDict() : AIndexListPro<std::string, tagRoleNomalDict>(true) {}
};
