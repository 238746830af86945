#pragma once
// Base64 (RFC 4648, standard alphabet, "=" padding, no line breaks): binary
// save data packed into texts that scripts and mirror players carry.
#include <string>

// Encodes every byte of `data`, zero bytes included.
std::string Base64EncodeStr(const std::string& data);

// Decodes up to the first "=" or the first character outside the alphabet
// (blanks and line breaks end it too); what follows is ignored. A last group
// of k characters (1 to 3) gives k - 1 bytes.
std::string Base64DecodeStr(const std::string& text);
