/*
 * Writes small ini texts into a temporary folder and reads them back through a MemConfig. Open
 * loads a text, SetSection picks the section, and the reads after it look in that section. A
 * missing key gives an empty string, and a value that is not a usable number gives the caller's
 * default.
 */
#include <gtest/gtest.h>

#include "GameLogic/GameWorld/World/MemConfig.h"
#include "tests/common/TempDir.h"

TEST(MemConfig, ReadsTheKeysOfTheSelectedSection)
{
    TempDir dir;
    MemConfig cfg;
    cfg.Open(dir.Write("test.ini", "\xEF\xBB\xBF; pack counts\r\n[Other]\r\nPackTypeCnt=9\r\n[RolePackConfig]\r\n"
                           "PackTypeCnt = 3\r\npackcnt00=100\r\nPackCnt01=\r\nPackCnt02=12x\r\n"));
    ASSERT_TRUE(cfg.IsOpen());
    cfg.SetSection("rolepackconfig");
    EXPECT_EQ(cfg.ReadString("PackTypeCnt"), "3");
    EXPECT_EQ(cfg.ReadInteger("PackTypeCnt", 0), 3);
    EXPECT_EQ(cfg.ReadInteger("PackCnt00", 0), 100) << "key names match in any case";
    EXPECT_EQ(cfg.ReadString("PackCnt01"), "");
    EXPECT_EQ(cfg.ReadInteger("PackCnt01", 0), 0);
    EXPECT_EQ(cfg.ReadInteger("PackCnt02", 0), 0) << "a value that is not wholly a number";
    EXPECT_EQ(cfg.ReadString("Missing"), "");
    cfg.SetSection("Other");
    EXPECT_EQ(cfg.ReadInteger("PackTypeCnt", 0), 9);
    cfg.SetSection("Nowhere");
    EXPECT_EQ(cfg.ReadString("PackTypeCnt"), "");
}

TEST(MemConfig, NumbersOutside32BitsAndNegativesAndNoFile)
{
    TempDir dir;
    MemConfig cfg;
    EXPECT_EQ(cfg.ReadString("PackTypeCnt"), "") << "nothing open yet";
    cfg.Open(dir.Write("test.ini", "[S]\nA=-4\nB=4294967296\nC=+7\n"));
    cfg.SetSection("S");
    EXPECT_EQ(cfg.ReadInteger("A", 0), -4);
    // 4294967296 is 2^32, which cut down to 32 bits would be 0; the default of 5 tells a refused
    // value from a wrapped one.
    EXPECT_EQ(cfg.ReadInteger("B", 5), 5);
    EXPECT_EQ(cfg.ReadInteger("C", 0), 7);
    cfg.Open(dir.Path() + "missing.ini");
    EXPECT_FALSE(cfg.IsOpen());
    EXPECT_EQ(cfg.ReadString("A"), "");
}
