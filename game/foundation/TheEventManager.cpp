/*
 * Defines the storage of the game's static events and the functions that post to them. Each Post
 * function hands its arguments unchanged to one event, which calls the connected handlers before
 * the poster continues. No state is kept here besides the events themselves, so a handler
 * connected after a post does not learn of it from this class. ClearAll empties the whole set.
 */
#include "game/foundation/TheEventManager.h"

// Event's constructor is constexpr, so these are constant-initialised: a post from another
// translation unit's static initialiser cannot see an unconstructed list.
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnUpdateBoard;
// Like the other GameEvent members this is an Event with no arguments: handlers learn that
// something happened and must fetch the details themselves.
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnStartScene;
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnShowPopup;
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnHidePopup;
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnSoundTurnOnOff;
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnBuyItemInShop;
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnChangeTimeScale;
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnAdsOpened;
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnAdsClosed;
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnVictoty;
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnGameover;
constinit EventOf<TheEventManager::GameEvent>::type TheEventManager::OnStartLevel;
// EventOf unpacks the handler signature, so void(bool) becomes Event<bool>; changing the alias in
// the header changes this type and what Post accepts.
constinit EventOf<TheEventManager::SupportEvent_Freeze>::type TheEventManager::OnSupportActived_Freeze;
constinit EventOf<TheEventManager::SupportEvent_CoinX5>::type TheEventManager::OnSupportActived_CoinX5;
constinit EventOf<TheEventManager::SupportEvent_LeveUp>::type TheEventManager::OnSupportActived_LevelUp;
constinit EventOf<TheEventManager::SupportEvent_HomeDefense>::type TheEventManager::OnSupportActived_HomeDefense;
constinit EventOf<TheEventManager::ClickEvent>::type TheEventManager::OnClickBG;
// The two parameters of RocketEvent give Event<Vector2, int32_t>, so position and damage must be
// posted in that order.
constinit EventOf<TheEventManager::RocketEvent>::type TheEventManager::OnRocketExplosion;
// The four enemy events share one type, so the compiler cannot notice a handler connected to the
// wrong one.
constinit EventOf<TheEventManager::EnemyEvent>::type TheEventManager::OnEnemyBorned;
constinit EventOf<TheEventManager::EnemyEvent>::type TheEventManager::OnEnemyCompletedRoad;
constinit EventOf<TheEventManager::EnemyEvent>::type TheEventManager::OnEnemyWasKilled;
constinit EventOf<TheEventManager::EnemyEvent>::type TheEventManager::OnEnemyDestroy;

// Handlers run inside this call, so the poster should finish updating whatever they read before it
// posts.
void TheEventManager::PostEvent_UpdateBoard() { OnUpdateBoard.Post(); }
void TheEventManager::PostEvent_StartScene() { OnStartScene.Post(); }
void TheEventManager::PostEvent_ShowPopup() { OnShowPopup.Post(); }
void TheEventManager::PostEvent_HidePopup() { OnHidePopup.Post(); }
void TheEventManager::PostEvent_SoundTurnOnOff() { OnSoundTurnOnOff.Post(); }
void TheEventManager::PostEvent_BuyItemInShop() { OnBuyItemInShop.Post(); }
void TheEventManager::PostEvent_ChangeTimeScale() { OnChangeTimeScale.Post(); }
void TheEventManager::PostEvent_OnAdsOpened() { OnAdsOpened.Post(); }
void TheEventManager::PostEvent_OnAdsClosed() { OnAdsClosed.Post(); }
void TheEventManager::PostEvent_OnVictoty() { OnVictoty.Post(); }
void TheEventManager::PostEvent_OnGameover() { OnGameover.Post(); }
void TheEventManager::PostEvent_OnStartLevel() { OnStartLevel.Post(); }
// Both true and false travel through the same event, so a handler has to test the flag rather than
// treat the call itself as an activation.
void TheEventManager::PostSupportEvent_Freeze(bool _active) { OnSupportActived_Freeze.Post(_active); }
void TheEventManager::PostSupportEvent_CoinX5(bool _active) { OnSupportActived_CoinX5.Post(_active); }
void TheEventManager::PostSupportEvent_LevelUp(bool _active) { OnSupportActived_LevelUp.Post(_active); }
// Unlike the other three support events this one carries a position and no flag, so it cannot
// announce an end.
void TheEventManager::PostSupportEvent_HomeDefense(Vector2 _pos) { OnSupportActived_HomeDefense.Post(_pos); }
void TheEventManager::PostEvent_OnClickBG(Vector2 _pos) { OnClickBG.Post(_pos); }
void TheEventManager::PostRocketEvent_OnRocketExplosion(Vector2 _explosionPos, int32_t _damage) {
    OnRocketExplosion.Post(_explosionPos, _damage);
}
// The pointer is forwarded as given, with no null test here; the same holds for the three posts
// below.
void TheEventManager::PostEnemyEvent_OnEnemyBorned(TheEnemy* _theEnemy) { OnEnemyBorned.Post(_theEnemy); }
void TheEventManager::PostEnemyEvent_CompletedRoad(TheEnemy* _theEnemy) { OnEnemyCompletedRoad.Post(_theEnemy); }
void TheEventManager::PostEnemyEvent_OnEnemyWasKilled(TheEnemy* _theEnemy) { OnEnemyWasKilled.Post(_theEnemy); }
void TheEventManager::PostEnemyEvent_OnEnemyDestroy(TheEnemy* _theEnemy) { OnEnemyDestroy.Post(_theEnemy); }

// The events are listed by hand, so a new one must be added here too, or its handlers would
// survive the reset. Listeners that are still alive hear nothing afterwards until they connect
// again.
void TheEventManager::ClearAll() {
    OnUpdateBoard.Clear();
    OnStartScene.Clear();
    OnShowPopup.Clear();
    OnHidePopup.Clear();
    OnSoundTurnOnOff.Clear();
    OnBuyItemInShop.Clear();
    OnChangeTimeScale.Clear();
    OnAdsOpened.Clear();
    OnAdsClosed.Clear();
    OnVictoty.Clear();
    OnGameover.Clear();
    OnStartLevel.Clear();
    OnSupportActived_Freeze.Clear();
    OnSupportActived_CoinX5.Clear();
    OnSupportActived_LevelUp.Clear();
    OnSupportActived_HomeDefense.Clear();
    OnClickBG.Clear();
    OnRocketExplosion.Clear();
    OnEnemyBorned.Clear();
    OnEnemyCompletedRoad.Clear();
    OnEnemyWasKilled.Clear();
    OnEnemyDestroy.Clear();
}
