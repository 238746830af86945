#pragma once
// Constants that the game scripts share with the server: the script module
// _IPY_GameDefine is generated from this header, so the compiled server and
// the scripts read every value from this one place. The scripts lie outside
// the server and compare and send these values: names and values never change.
//
// Kept to plain enumerations so that the module generator reads it as it is.

// NPC action kinds.
enum TNPCAction
{
    laNPCNull = 0,
    laNPCMove,
    laNPCDie,
    laNPCAttack,
    laNPCSkillWarning,
};

// Player action kinds.
enum TPlayerAction
{
    paNull = 0,
    paDie,
    paAttack,
    paEvent,
    paSit,
    paTrade,
    paPreparing,
    paGameEvent,
    paDOT,
    paProduce,
};

// What the player rides or leads.
enum TPlayerVehicle
{
    pvNull = 0,
    pvTruck,
    pvHorse,
};

// Player run state.
enum TPlayerRunState
{
    prsNormal = 0,
    prsRun,
};

// Trade states.
enum TTradeState
{
    tsNull = 0,
    tsTradeAsk,
    tsTradeAsked,
    tsTradeBegin,
    tsTradeConfirm,
    tsTradeOK,
};

// Warehouse states.
enum TWarehouseState
{
    wsNull = 0,
    wsEnterPsw,
    wsWarehouse,
    wsChangePsw,
    wsSetPsw,
};

// Item object kinds (single item, role item).
enum TGameWorldItemType
{
    gwitSingleItem = 1,
    gwitRoleItem,
};

// Item put-in states.
enum TItemPutInState
{
    cisNull = 0,
    cisItemPutIn,
};
