// The process-wide bus: one typed event per notification of the game. Every member is static and
// lives for the whole run, across scene changes; listeners connect in OnEnable and disconnect
// in OnDisable, holding their connections as members so a destroyed listener is never called. A post runs synchronously on the game thread; a handler that throws propagates
// to the poster (game code does not throw).
#pragma once

#include <cstdint>

#include "engine/Math.h"
#include "game/foundation/Event.h"

class TheEnemy;

// Maps a handler signature onto the event type that calls it.
template <class Signature>
struct EventOf;
template <class... Args>
struct EventOf<void(Args...)> {
    using type = Event<Args...>;
};

class TheEventManager {
public:
    using Vector2 = engine::Vector2;

    // Handler signatures.
    using GameEvent = void();
    using SupportEvent_Freeze = void(bool _active);
    using SupportEvent_CoinX5 = void(bool _active);
    using SupportEvent_LeveUp = void(bool _active);
    using SupportEvent_HomeDefense = void(Vector2 _pos);
    using ClickEvent = void(Vector2 _pos);
    using RocketEvent = void(Vector2 _explosionPos, int32_t _damage);
    using EnemyEvent = void(TheEnemy* _theEnemy);

    static EventOf<GameEvent>::type OnUpdateBoard;
    static EventOf<GameEvent>::type OnStartScene;
    static EventOf<GameEvent>::type OnShowPopup;
    static EventOf<GameEvent>::type OnHidePopup;
    static EventOf<GameEvent>::type OnSoundTurnOnOff;
    static EventOf<GameEvent>::type OnBuyItemInShop;
    static EventOf<GameEvent>::type OnChangeTimeScale;
    static EventOf<GameEvent>::type OnAdsOpened;
    static EventOf<GameEvent>::type OnAdsClosed;
    static EventOf<GameEvent>::type OnVictoty;
    static EventOf<GameEvent>::type OnGameover;
    static EventOf<GameEvent>::type OnStartLevel;
    static EventOf<SupportEvent_Freeze>::type OnSupportActived_Freeze;
    static EventOf<SupportEvent_CoinX5>::type OnSupportActived_CoinX5;
    static EventOf<SupportEvent_LeveUp>::type OnSupportActived_LevelUp;
    static EventOf<SupportEvent_HomeDefense>::type OnSupportActived_HomeDefense;
    static EventOf<ClickEvent>::type OnClickBG;
    static EventOf<RocketEvent>::type OnRocketExplosion;
    // The enemy registry subscribes before the level runtime, so it has counted an enemy's
    // departure when the level decides on the next wave.
    static EventOf<EnemyEvent>::type OnEnemyBorned;
    static EventOf<EnemyEvent>::type OnEnemyCompletedRoad;
    static EventOf<EnemyEvent>::type OnEnemyWasKilled;
    static EventOf<EnemyEvent>::type OnEnemyDestroy;

    static void PostEvent_UpdateBoard();
    static void PostEvent_StartScene();
    static void PostEvent_ShowPopup();
    static void PostEvent_HidePopup();
    static void PostEvent_SoundTurnOnOff();
    static void PostEvent_BuyItemInShop();
    static void PostEvent_ChangeTimeScale();
    static void PostEvent_OnAdsOpened();
    static void PostEvent_OnAdsClosed();
    static void PostEvent_OnVictoty();
    static void PostEvent_OnGameover();
    static void PostEvent_OnStartLevel();
    static void PostSupportEvent_Freeze(bool _active);
    static void PostSupportEvent_CoinX5(bool _active);
    static void PostSupportEvent_LevelUp(bool _active);
    static void PostSupportEvent_HomeDefense(Vector2 _pos);
    static void PostEvent_OnClickBG(Vector2 _pos);
    static void PostRocketEvent_OnRocketExplosion(Vector2 _explosionPos, int32_t _damage);
    static void PostEnemyEvent_OnEnemyBorned(TheEnemy* _theEnemy);
    static void PostEnemyEvent_CompletedRoad(TheEnemy* _theEnemy);
    static void PostEnemyEvent_OnEnemyWasKilled(TheEnemy* _theEnemy);
    static void PostEnemyEvent_OnEnemyDestroy(TheEnemy* _theEnemy);

    // Drops every handler of every event (tests; a fresh start of the battle logic).
    static void ClearAll();

    TheEventManager() = delete;
};
