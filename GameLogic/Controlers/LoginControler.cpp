#include "LoginControler.h"

#include <cstring>
#include <utility>

#include "MapServerLoginControler.h"
#include "GameLogic/GameWorld/Player/Player.h"
#include "GameLogic/GameWorld/Player/PlayerManager.h"
#include "GameLogic/GameWorld/World/GameWorldManager.h"
#include "GameLogic/GameWorld/World/GameWorldUniverse.h"
#include "ShareDefine/CPythonScriptEx.h"
#include "ShareDefine/MapServerData.h"
#include "ShareDefine/PythonPacketParse.h"
#include "ShareDefine/ScriptLoader.h"
#include "ShareDefine/ServerPythonPacketParse.h"
#include "ShareDefine/tagMapServerData.h"
#include "ShareDefine/tagScriptAsk.h"
#include "foundation/CallStackText.h"
#include "foundation/DateTime.h"
#include "foundation/LogFront.h"
#include "foundation/PlayerDefine.h"

namespace
{
// The states of the server after a script error and after the logger's error event.
constexpr int32_t kStateScriptError = 4;
constexpr int32_t kStateLogError = 5;

// The controller whose handlers the hooks lead to: the last one made.
LoginControler* s_Bound = nullptr;

// The script work of the hosted maps runs while its map is current; between
// the passes of several maps none is, and no player stands behind an index.
Player* PlayerAt(int32_t playerIndex)
{
    GameWorldManager* manager = GetGameWorldUniverse()->GetCurGameWorldManager();
    return manager ? manager->GetPlayerManager()->GetPlayerByIndex(playerIndex) : nullptr;
}

void BindLoader(ScriptLoader* loader, LoginControler* controler, std::string (*hex)(const BYTE*, int32_t),
                void (*report)(LoginControler*, int32_t, const std::string&))
{
    loader->SetPackErrorHook([controler, hex, report](int32_t playerIndex, const BYTE* data, int32_t length) {
        report(controler, playerIndex, hex(data, length));
    });
    loader->SetScriptErrorHook(
        [controler](const tagScriptAsk& ask, const std::string& text) { controler->OnPyError(ask, text); });
    loader->SetPlayerCheckHook([controler](int32_t playerIndex) { return controler->IsPlayerAskValid(playerIndex); });
}

// The text up to its first zero byte, cut to the field and padded with zeros.
void CopyPadded(char* field, size_t size, const std::string& text)
{
    const size_t n = strnlen(text.c_str(), size);
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}

void UnbindLoader(ScriptLoader* loader)
{
    loader->SetPackErrorHook(nullptr);
    loader->SetScriptErrorHook(nullptr);
    loader->SetPlayerCheckHook(nullptr);
}
} // namespace

LoginControler::LoginControler(MapServerLoginControler* registration) : m_Registration(registration)
{
    // Each loader's packets are written masked by their own table.
    auto report = [](LoginControler* c, int32_t playerIndex, const std::string& hex) {
        c->OnPlayerPackError(playerIndex, hex);
    };
    BindLoader(GetClientScriptLoader(), this, &PythonPacketParse::PacketHexStr, report);
    BindLoader(GetServerScriptLoader(), this, &ServerPythonPacketParse::PacketHexStr, report);
    // The script host is made at start-up, before any map: a program that
    // runs no interpreter (tests of the controllers) is not made to start one.
    if (Py_IsInitialized())
        CPythonScriptEx::GetInstance()->SetErrorHook([this](const std::string& line) { OnScriptError(line); });
    GetLog()->ErrorHook = LogErrorHook{&LoginControler::LogErrorTrampoline, this};
    s_Bound = this;
}

LoginControler::~LoginControler()
{
    if (s_Bound != this)
        return;
    s_Bound = nullptr;
    UnbindLoader(GetClientScriptLoader());
    UnbindLoader(GetServerScriptLoader());
    if (Py_IsInitialized())
        CPythonScriptEx::GetInstance()->SetErrorHook(nullptr);
    if (GetLog()->ErrorHook.Obj == this)
        GetLog()->ErrorHook = LogErrorHook{};
}

void LoginControler::OnProcess(DWORD /*now*/)
{
    m_LogicThread.store(std::this_thread::get_id());
    std::vector<tagErrorEvent> pending;
    {
        std::lock_guard<std::mutex> lock(m_PendingLock);
        pending.swap(m_Pending);
    }
    for (const tagErrorEvent& event : pending)
        Apply(event);
}

void LoginControler::OnPlayerPackError(int32_t playerIndex, const BYTE* data, int32_t length)
{
    OnPlayerPackError(playerIndex, PythonPacketParse::PacketHexStr(data, length));
}

void LoginControler::OnPlayerPackError(int32_t playerIndex, const std::string& hex)
{
    Player* player = PlayerAt(playerIndex);
    if (!player)
    {
        GetLog()->Error("LoginControler::OnPlayerPackError, curPlayer = NULL, playerIndex = %d", playerIndex);
        return;
    }
    if (player->IsEmpty())
    {
        GetLog()->Error("LoginControler::OnPlayerPackError, curPlayer = Empty, playerIndex = %d", playerIndex);
        return;
    }
    GetLog()->Info("LoginControler::OnPlayerPackError,playerIndex = %d, playerId = %d, MapServerKick pack = %s",
                   player->GetIndex(), player->GetID(), hex.c_str());
    player->Kick(disPlayerPackError);
}

void LoginControler::OnPyError(const tagScriptAsk& ask, const std::string& text)
{
    GameWorldManager* manager = GetGameWorldUniverse()->GetCurGameWorldManager();
    GetLog()->Info("OnPyError, MapID = %d", manager ? manager->GetRealMapID() : 0);
    Player* player = PlayerAt(ask.Object);
    if (!player || player->IsEmpty())
        return;
    Raise({kStateScriptError, "", "", false});
    GetLog()->Error("OnPyError:%s ->PlayerID = %d, SessionID = %u, PlayerName = %s, accid = %s", text.c_str(),
                    player->GetID(), player->GetSessionID(), player->GetName().c_str(), player->GetAccID().c_str());
}

bool LoginControler::IsPlayerAskValid(int32_t playerIndex)
{
    Player* player = PlayerAt(playerIndex);
    if (!player)
        return true;
    return !player->IsEmpty() && !player->GetIsLoginOff();
}

void LoginControler::OnScriptError(const std::string& text)
{
    Raise({kStateScriptError, text, FormatDateTimeISO(DateTimeNow()), true});
}

void LoginControler::OnLogError(const std::string& text)
{
    // The call stack is the writing thread's: it is logged here, at once.
    Raise({kStateLogError, text, "", true});
    GetLog()->Error("%s", GetCallStackByLevelsAsText(1, 200).c_str());
}

void LoginControler::Raise(tagErrorEvent event)
{
    const std::thread::id logic = m_LogicThread.load();
    if (logic == std::thread::id() || logic == std::this_thread::get_id())
    {
        Apply(event);
        return;
    }
    std::lock_guard<std::mutex> lock(m_PendingLock);
    m_Pending.push_back(std::move(event));
}

void LoginControler::Apply(const tagErrorEvent& event)
{
    GameWorldManager* manager = GetGameWorldUniverse()->GetCurGameWorldManager();
    if (!manager)
        return;
    manager->SetServerState(event.State);
    m_Registration->SendState();
    if (!event.Publish)
        return;
    MapServerData* view = manager->GetMapServerData();
    tagMapServerData* block = view ? view->GetData() : nullptr;
    if (!block)
        return;
    // Zero-padded; not terminated when the text fills the field.
    CopyPadded(block->LastScriptError, sizeof(block->LastScriptError), event.Text);
    if (!event.TimeText.empty())
        // The field's last byte is the block's last: it is left alone.
        CopyPadded(block->LastScriptErrorTime, sizeof(block->LastScriptErrorTime) - 1, event.TimeText);
}

void LoginControler::LogErrorTrampoline(void* obj, const char* text)
{
    static_cast<LoginControler*>(obj)->OnLogError(text ? text : "");
}
