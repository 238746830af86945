#pragma once
// What the players around see of a player's fighting, as the scripts decide
// it: the start of a skill, a skill on a place or on targets with the list of
// objects it hit, and the announcement of a pickup. The scripts compute every
// value; the player stamps its attack and battle ticks, changes its action
// and shows the record to its viewers and itself.
#include <cstdint>
#include <vector>

#include "tagSkillHurtObj.h"

class GameNPC;
class MapItem;
class Player;
class SummonNPC;
class Truck;

class PlayerCombat
{
public:
    explicit PlayerCombat(Player& player) : m_Player(player) {}
    PlayerCombat(const PlayerCombat&) = delete;
    PlayerCombat& operator=(const PlayerCombat&) = delete;

    // The start of a skill (tagPlayerUseSkill with the value): the attack
    // tick becomes the pass's tick; the action stays as it is.
    void View_UseSkill(int value);
    // A skill on a place (tagUseSkillPos) or on targets (tagUseSkillAttack)
    // with the objects it hit, in the scripts' order (none: an empty list):
    // the attack and battle ticks become the pass's tick and the action
    // attacking. A list longer than the record's count can say is refused
    // with an error line: nothing is sent and nothing changes.
    void View_UseSkillPos(int value1, int value2, int value3, int value4, const std::vector<tagSkillHurtObj>& hurts);
    void View_UseSkillAttack(int value1, int value2, int value3, int value4,
                             const std::vector<tagSkillHurtObj>& hurts);

    // A skill of the player's magic treasure on targets
    // (tagFaBaoUseSkillAttack): each object hit with the low words of its
    // damage and HP left. No tick and no action change; a list longer than
    // the record's count can say is refused as above.
    void View_FaBaoUseSkillAttack(int value1, int value2, const std::vector<tagSkillHurtObj>& hurts);
    // The player's battle record (tagPlayerBattle) with the scripts' values.
    void View_PlayerBattle(int value1, int value2, int value3);
    // The player's client is told it looks at the other player
    // (tagSeeOtherPlayer).
    void SeeOtherPlayer(Player& other);
    // Every buff of the NPC (its detail record, all buffs shown) to the
    // player's client; none sends nothing.
    void PlayerClickOtherNPCDetail(GameNPC* npc);

    // The scripts have moved the map item's item into the player's packs:
    // the viewers and the player are told of the pickup, and the map item
    // leaves the map. A map item that still holds its item is refused with
    // an error line, nothing told and nothing removed; none does nothing.
    void PickupItem(MapItem* mapItem);

    // A new summon of the player's map copy, owned by the player, in its
    // summon list and at its sight level; its type, place and the rest are
    // the caller's to give. Null when the copy's NPC manager has none to give
    // (logged there), or, logged, when the player is in no copy.
    SummonNPC* SummonNewNPC();
    // The player leaves the map (a change of map, a logout): its summons
    // leave with it, each told gone to its viewers and given back to its
    // copy's NPC manager, and its summon list is emptied. A summon another
    // owner has taken is only forgotten.
    void DismissSummons();
    // The player's escort truck in its map copy, owned by the player. Null
    // when the NPC manager refuses it (logged there), or, logged, when the
    // player is in no copy.
    Truck* SummonTruck();

private:
    Player& m_Player;
};
