#pragma once
// Records what the sight refresh decides for players' clients (appear, course
// update, disappear) and every packet a player sends, in order.
#include <string>
#include <vector>

#include "GameLogic/GameWorld/Objects/GameObj.h"
#include "GameLogic/GameWorld/Player/IPlayerPacketSink.h"
#include "GameLogic/GameWorld/Sight/ISightAnnouncer.h"
#include "GameLogic/GameWorld/Player/Player.h"

class SightRecorder : public ISightAnnouncer, public IPlayerPacketSink
{
public:
    struct Event
    {
        // "appear", "update" or "disappear".
        std::string Kind;
        // The viewer's ID.
        int Viewer;
        // appear and update: the seen object's ID; disappear: every ID, in order.
        std::vector<int> IDs;
        bool operator==(const Event&) const = default;
    };
    struct Packet
    {
        int Player;
        std::string Bytes;
        int Option;
        int Destination;
    };

    // Takes the place of the process's announcer and packet sink while it
    // lives, and gives them back.
    SightRecorder() : m_Announcer(GameObj::GetSightAnnouncer()), m_Sink(Player::GetPacketSink())
    {
        GameObj::SetSightAnnouncer(this);
        Player::SetPacketSink(this);
    }
    ~SightRecorder()
    {
        GameObj::SetSightAnnouncer(m_Announcer);
        Player::SetPacketSink(m_Sink);
    }
    SightRecorder(const SightRecorder&) = delete;
    SightRecorder& operator=(const SightRecorder&) = delete;

    void SendSeeOther(GameObj& viewer, GameObj& target) override
    {
        Events.push_back({"appear", viewer.GetID(), {target.GetID()}});
    }
    void UpdateSightObjState(GameObj& viewer, tagInSightObj& entry) override
    {
        Events.push_back({"update", viewer.GetID(), {entry.ID}});
    }
    void SendDisappear(GameObj& viewer, const std::vector<tagInSightObj*>& entries) override
    {
        Event e{"disappear", viewer.GetID(), {}};
        for (const tagInSightObj* entry : entries)
            e.IDs.push_back(entry->ID);
        Events.push_back(e);
    }
    void OnPlayerSend(Player& player, const char* data, int length, int option, int destination) override
    {
        Packets.push_back({player.GetID(), std::string(data, size_t(length)), option, destination});
    }

    // The events of one kind for one viewer.
    std::vector<Event> Of(const std::string& kind, int viewer) const
    {
        std::vector<Event> found;
        for (const Event& e : Events)
            if (e.Kind == kind && e.Viewer == viewer)
                found.push_back(e);
        return found;
    }
    void Reset()
    {
        Events.clear();
        Packets.clear();
    }

    std::vector<Event> Events;
    std::vector<Packet> Packets;

private:
    ISightAnnouncer* m_Announcer;
    IPlayerPacketSink* m_Sink;
};
