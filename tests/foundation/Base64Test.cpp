#include <gtest/gtest.h>

#include <string>

#include "foundation/Base64.h"

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors)
    {
        EXPECT_EQ(Base64EncodeStr(plain), coded) << plain;
        EXPECT_EQ(Base64DecodeStr(coded), plain) << coded;
    }
}

TEST(Base64, BinaryBytesRoundTrip)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (size_t len : {size_t{1}, size_t{2}, size_t{3}, size_t{255}, size_t{256}})
    {
        const std::string data = all.substr(0, len);
        const std::string coded = Base64EncodeStr(data);
        EXPECT_EQ(coded.size(), (len + 2) / 3 * 4);
        EXPECT_EQ(coded.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(Base64DecodeStr(coded), data);
    }
    EXPECT_EQ(Base64EncodeStr(std::string("\0\0\0", 3)), "AAAA");
    EXPECT_EQ(Base64EncodeStr("\xFB\xFF"), "+/8=");
}

TEST(Base64, DecodingEndsAtPaddingOrAnyOtherCharacter)
{
    struct Case
    {
        std::string coded;
        std::string plain;
    };
    const Case cases[] = {
        {"Zm9v\r\nYmFy", "foo"},   // a line break ends it
        {"Zm9v YmFy", "foo"},      // so does a blank
        {"Zm8=Zm9v", "fo"},        // and the first "="
        {"Zm9vY", "foo"},          // a last group of one character gives no byte
        {"Zm9vYg", "foob"},        // of two characters one byte
        {"Zm9vYmE", "fooba"},      // of three characters two bytes
        {"!!!!", ""},
        {"=", ""},
        {"Zm9v-_", "foo"},         // the URL alphabet is not this one
    };
    for (const Case& c : cases)
        EXPECT_EQ(Base64DecodeStr(c.coded), c.plain) << c.coded;
}
