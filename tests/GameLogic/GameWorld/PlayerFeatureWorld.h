#pragma once
// A map manager with the sample data for tests of a player's features: the
// present fixed at 2023-03-15 06:00 (kFeatureNow), players made in one call,
// and every packet a player (or a session without one) sends recorded, while
// it lives.
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Player/IPlayerPacketSink.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "WorldFixture.h"
#include "foundation/DateTime.h"

inline constexpr double kFeatureNow = 45000.25;

class PlayerFeatureWorld : public WorldFixture, public IPlayerPacketSink
{
public:
    struct Sent
    {
        int PlayerID;
        std::string Bytes;
        int Option;
        int Destination;
        bool operator==(const Sent&) const = default;
    };

    PlayerFeatureWorld() : m_Old(Player::GetPacketSink())
    {
        SetDateTimeSource([] { return kFeatureNow; });
        Player::SetPacketSink(this);
    }
    ~PlayerFeatureWorld() override
    {
        Player::SetPacketSink(m_Old);
        SetDateTimeSource(nullptr);
    }

    // A packet to a session that no player holds (a refused login).
    struct SessionSent
    {
        DWORD Session;
        int32_t Index;
        std::string Bytes;
        int Destination;
        bool operator==(const SessionSent&) const = default;
    };

    void OnPlayerSend(Player& player, const char* data, int length, int option, int destination) override
    {
        Packets.push_back({player.GetID(), std::string(data, size_t(length)), option, destination});
    }
    void OnSessionSend(DWORD sessionID, int32_t index, const char* data, int length, int destination) override
    {
        SessionPackets.push_back({sessionID, index, std::string(data, size_t(length)), destination});
    }

    // A player of the pool's slot `index` with the ID, able to send.
    Player* MakePlayer(int index, int id)
    {
        Player* p = Manager()->GetPlayerManager()->AddPlayer(DWORD(index));
        p->SetID(id);
        p->SetIndexInGameServer(index);
        return p;
    }

    std::vector<Sent> Packets;
    std::vector<SessionSent> SessionPackets;

private:
    IPlayerPacketSink* m_Old;
};
