#include "PacketMask.h"

#include <cstdint>
#include <vector>

#include "foundation/HexText.h"

namespace tollgrove
{
namespace
{
constexpr int kAny = -1;

struct SecretRule
{
    int Kind;        // header kind
    int HeadByte7;
    int HeadByte8;
    int Group;       // data byte 0
    int Type;        // data byte 1
    size_t Visible;  // leading data bytes left readable
};

// Packets whose data hold secrets. Client packets (kind 1) by their group and
// type; the other kinds and the database save by their header.
const SecretRule kSecretRules[] = {
    {1, kAny, kAny, 1, 1, 2},       // account login: account and password
    {1, kAny, kAny, 1, 19, 2},      // security card save
    {1, kAny, kAny, 1, 20, 2},      // password change
    {1, kAny, kAny, 1, 34, 2},      // security card check
    {1, kAny, kAny, 1, 36, 2},      // access-token login
    {1, kAny, kAny, 12, 5, 2},      // warehouse password: set
    {1, kAny, kAny, 12, 7, 2},      // warehouse password: send
    {1, kAny, kAny, 12, 8, 2},      // warehouse password: initialise
    {3, kAny, kAny, kAny, kAny, 2}, // leaving: the final save record
    {4, kAny, kAny, kAny, kAny, 2}, // login: the player's saved records
    {14, kAny, kAny, kAny, kAny, 1}, // merge answers: account and password
    {kAny, 9, 6, kAny, kAny, 2},    // the save record for the database server
};

bool Matches(int rule, int value)
{
    return rule == kAny || rule == value;
}

size_t VisibleBytes(const FrameHead* head, const unsigned char* data, size_t size)
{
    if (!head)
        return size;
    int group = size > 0 ? data[0] : -2;
    int type = size > 1 ? data[1] : -2;
    for (const SecretRule& r : kSecretRules)
        if (Matches(r.Kind, head->Kind) && Matches(r.HeadByte7, head->HeadByte7) &&
            Matches(r.HeadByte8, head->HeadByte8) && Matches(r.Group, group) && Matches(r.Type, type))
            return r.Visible < size ? r.Visible : size;
    return size;
}
} // namespace

std::string MaskedHex(const FrameHead* head, const char* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const int count = size < static_cast<size_t>(INT32_MAX) ? static_cast<int>(size) : INT32_MAX;
    const size_t visible = VisibleBytes(head, bytes, static_cast<size_t>(count));
    std::vector<unsigned char> mask(static_cast<size_t>(count), 0);
    for (size_t i = visible; i < mask.size(); ++i)
        mask[i] = 1;
    return MaskedHexStr(data, count, mask.data());
}
} // namespace tollgrove
