# The team views of _IPY_Team through their script-side proxy. TeamViewTest.cpp
# builds the copy: players 10 and 20 see each other, 30 stands far off, 40
# has not finished its login; the C++ side checks packets and log lines.
import IPY_GameObj as G
import IPY_GameWorld1 as W
import IPY_Team as T


def player(player_id):
    view = G.IPY_PlayerManager().FindPlayerByID(player_id)
    assert view is not None, player_id
    return view


def teams():
    manager = W.IPY_GameWorld().GetTeamManager()
    assert isinstance(manager, T.IPY_TeamManager), manager
    return manager


def fails(call, *args):
    try:
        call(*args)
    except RuntimeError as e:
        assert e.args == (0,), e.args
        return True
    return False


def ids(team):
    return [team.GetMember(i).GetPlayerID() for i in range(team.GetMemberCount())]


def test_teams_by_id():
    m = teams()
    team = m.CreateTeam(5)
    assert team.GetTeamID() == 5 and team.GetTeamType() == 0 and team.GetVIPLv() == 0
    assert m.CreateTeam(5).this == team.this
    assert m.FindTeam(6) is None
    team.SetTeamID(9)
    assert team.GetTeamID() == 9
    assert m.FindTeam(5).this == team.this and m.FindTeam(9) is None
    team.SetTeamType(3)
    team.SetVIPLv(4)
    team.AddMember(player(10))
    team.Clear()
    assert (team.GetMemberCount(), team.GetVIPLv(), team.GetTeamType(), team.GetTeamID()) == (0, 0, 3, 9)
    m.DeleteTeam(5)
    assert m.FindTeam(5) is None
    assert fails(team.GetTeamID)
    m.DeleteTeam(5)


def test_members_and_their_order():
    team = teams().CreateTeam(1)
    for player_id in (30, 10, 20):
        team.AddMember(player(player_id))
    # Each addition looks the ID up first, which sorts what came before it;
    # the new member goes at the end.
    assert ids(team) == [10, 30, 20]
    # A lookup by ID sorts the whole list.
    assert team.FindMember(20).GetPlayerID() == 20
    assert ids(team) == [10, 20, 30]
    for index in (-1, 3):
        assert team.GetMember(index) is None
    team.AddMember(player(20))
    assert team.GetMemberCount() == 3
    team.DeleteMember(30)
    team.DeleteMember(77)
    assert ids(team) == [10, 20] and team.FindMember(30) is None
    # A player view bound to no player adds nothing and fails nothing.
    team.AddMember(G.IPY_Player())
    assert team.GetMemberCount() == 2


def test_unbound_views_and_missing_players():
    rows = [
        (T.IPY_Team(), "GetTeamID", ()),
        (T.IPY_Team(), "AddMember", (None,)),
        (T.IPY_Team(), "SyncMemberHPMP", (None,)),
        (T.IPY_TeamManager(), "CreateTeam", (1,)),
        (teams().CreateTeam(2), "SyncMemberPos", (None,)),
        (teams().CreateTeam(2), "Sync_MemberRefreshProperty", (None, 113)),
    ]
    for view, method, args in rows:
        assert fails(getattr(view, method), *args), method
    assert T.IPY_Team().GetInstance() is None


def make_team():
    team = teams().CreateTeam(7)
    for player_id in (10, 20, 30, 40):
        team.AddMember(player(player_id))
    return team


def test_member_hp_and_mp():
    make_team().SyncMemberHPMP(player(10))


def test_member_places():
    team = make_team()
    team.SyncMemberPos(player(20))
    # Nothing for a player that has not finished its login.
    team.SyncMemberPos(player(40))


def test_members_all_in_sight():
    team = teams().CreateTeam(8)
    team.AddMember(player(10))
    team.AddMember(player(20))
    team.SyncMemberPos(player(10))
    team.SyncMemberHPMP(player(20))


def test_vip_level_to_the_others():
    team = make_team()
    team.Sync_MemberRefreshProperty(player(10), 112)
    team.Sync_MemberRefreshProperty(player(10), 113)
    team.Sync_MemberRefreshProperty(player(40), 113)
