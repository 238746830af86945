#pragma once
// A player's side of mail (and the world speaker, which goes the same way): the requests to the database server (list,
// detail, change, delete), the mail the player is writing (the edit mail)
// and its send to the GameServer, and the mail shown to the player's client.
// The scripts drive every step; the database server's answers fill the
// player's mail list (PlayerServerAnswers) and wake the scripts again. The
// waiting state lives in the player's PlayerServerReplies.
#include <cstdint>
#include <string>

#include "PlayerMail.h"
#include "foundation/BaseType.h"

class Player;

class PlayerMailBox
{
public:
    explicit PlayerMailBox(Player& player) : m_Player(player) {}
    PlayerMailBox(const PlayerMailBox&) = delete;
    PlayerMailBox& operator=(const PlayerMailBox&) = delete;

    // Empties the edit mail (its script view stays).
    void Clear() { m_EditMail.Clear(); }
    PlayerMail& GetPlayerEditMail() { return m_EditMail; }

    // ---- To the database server. Mail IDs go in 40 bytes, cut to them.
    // Asks for the mail list; the player then waits for it (1).
    void DataServer_GetMailListReq();
    void DataServer_GetPlayerMailState();
    // Asks for one mail in full; the player then waits for it (2).
    void DataServer_GetMailDetailReq(const std::string& mailID);
    // Deletes the mail on the database server; the local list stays.
    void DataServer_DeleteMail(const std::string& mailID);
    void DataServer_SetMailType(const std::string& mailID, BYTE type);
    void DataServer_SetMailLetterType(const std::string& mailID, BYTE letterType);
    void DataServer_ClearMailMoney(const std::string& mailID);
    void DataServer_ClearMailItem(const std::string& mailID);
    void DataServer_ReturnLetter(const std::string& mailID);

    // ---- To the GameServer.
    // Texts cut to 40 and 33 bytes.
    void GameServer_CanSendMailReq(const std::string& text1, const std::string& text2);
    // A speaker message for the whole world: the text goes with a one-byte
    // length (255 bytes at most), the second text in 256 bytes, cut to them.
    void GameServer_UseSpeaker(BYTE kind, const std::string& text, DWORD value, const std::string& text2);
    // Sends the mail for delivery with the player as its sender; no mail is
    // logged and nothing is sent.
    void GameServer_SendMail(const PlayerMail* mail);

    // ---- To the client.
    // The mail list, GM mails left out; nothing when no letter is left.
    void Sync_AllMail();
    // Shows one mail of the list: a GM mail as the GM's answer, which is then
    // deleted here and on the database server before the next GM mail is
    // asked for; any other mail opened with its attachments.
    void Sync_CurrentMail(const std::string& mailID);
    // Asks for the first GM mail of the list, if there is one.
    void Sync_GMMail();
    void Sync_RecvMailItem(const std::string& mailID);
    void Sync_RecvMailMoney(const std::string& mailID);
    void Sync_MailDisappear(const std::string& mailID);
    void Sync_MailTypeChange(const std::string& mailID, BYTE type);

private:
    void SendToDataServer(const std::string& bytes);
    void SendToGameServer(const std::string& bytes);
    void SendToClient(const std::string& bytes);

    Player& m_Player;
    PlayerMail m_EditMail;
};
