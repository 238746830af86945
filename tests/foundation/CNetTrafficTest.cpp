/*
 * Checks CNetTraffic, which adds up packet lengths per traffic kind between a begin and an end
 * call. Ending a kind returns its sum and switches it off, and lengths that arrive while no kind
 * is on are dropped. Client packets go through a helper that also checks the any-monitor answer
 * against the two single kinds before each count.
 */
#include <gtest/gtest.h>

#include "tests/common/LogCapture.h"
#include "foundation/CNetTraffic.h"

namespace
{
// What the player's send operation does with a packet for its client: the
// client kind when it is on, else the inner kind when that one is.
void CountClientPacket(CNetTraffic& traffic, int32_t length)
{
    const bool anyOn = traffic.IsMonitorEnabled(nttClient) || traffic.IsMonitorEnabled(nttInner);
    EXPECT_EQ(traffic.IsAnyMonitorOn(), anyOn);
    traffic.AddClientTraffic(length);
}
} // namespace

TEST(NetTraffic, CountsBetweenBeginAndEnd)
{
    CNetTraffic traffic;
    EXPECT_FALSE(traffic.IsMonitorEnabled(nttClient));
    CountClientPacket(traffic, 5);
    traffic.BeginMonitor(nttClient);
    for (int32_t length : {10, 20, 30})
        CountClientPacket(traffic, length);
    EXPECT_EQ(traffic.EndMonitor(nttClient), 60);
    EXPECT_EQ(traffic.EndMonitor(nttClient), 0);
    EXPECT_FALSE(traffic.IsMonitorEnabled(nttClient));
    // A second begin starts from 0 again.
    traffic.BeginMonitor(nttClient);
    CountClientPacket(traffic, 7);
    // Beginning a kind that is already on restarts its sum, so the 7 is lost and the end gives 8.
    traffic.BeginMonitor(nttClient);
    CountClientPacket(traffic, 8);
    EXPECT_EQ(traffic.EndMonitor(nttClient), 8);
}

TEST(NetTraffic, ClientKindComesFirstAndAllCoversBoth)
{
    CNetTraffic traffic;
    traffic.BeginMonitor(nttInner);
    CountClientPacket(traffic, 10);
    EXPECT_TRUE(traffic.IsMonitorEnabled(nttInner));
    traffic.BeginMonitor(nttClient);
    // With both kinds on, a client packet counts for the client kind alone, so inner stays at 10.
    CountClientPacket(traffic, 20);
    EXPECT_EQ(traffic.EndMonitor(nttClient), 20);
    EXPECT_EQ(traffic.EndMonitor(nttInner), 10);

    traffic.BeginMonitor(nttAll);
    EXPECT_TRUE(traffic.IsMonitorEnabled(nttClient));
    EXPECT_TRUE(traffic.IsMonitorEnabled(nttInner));
    // nttAll stands for both kinds in begin and end, but is never itself reported as on.
    EXPECT_FALSE(traffic.IsMonitorEnabled(nttAll));
    traffic.AddTraffic(3, nttClient);
    traffic.AddTraffic(4, nttInner);
    EXPECT_EQ(traffic.EndMonitor(nttAll), 7);
    EXPECT_FALSE(traffic.IsMonitorEnabled(nttClient));
    EXPECT_FALSE(traffic.IsMonitorEnabled(nttInner));
}

TEST(NetTraffic, AnInvalidKindIsLoggedAndChangesNothing)
{
    CNetTraffic traffic;
    traffic.BeginMonitor(nttClient);
    traffic.AddTraffic(9, nttClient);
    for (int type : {static_cast<int>(nttMin), static_cast<int>(nttMax), -1})
    {
        LogCapture log;
        traffic.BeginMonitor(type);
        traffic.AddTraffic(100, type);
        EXPECT_EQ(traffic.EndMonitor(type), 0);
        // Begin, add and end each log one line, hence three equal texts.
        std::vector<std::string> expected(3, "IsValidTrafficType!invalid traffic type = " + std::to_string(type));
        EXPECT_EQ(log.Texts(lsSystemError), expected);
    }
    EXPECT_EQ(traffic.EndMonitor(nttClient), 9);
}
