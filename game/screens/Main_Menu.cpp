/*
 * Loads behind two separate clocks: Update only animates the bar, while the coroutine alone
 * decides when the next scene opens.
 */
#include "game/screens/Main_Menu.h"

#include "engine/AppServices.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "game/foundation/TheEventManager.h"
#include "game/progression/InitDataToSDAndroid.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

namespace {
bool StarFilesInPlace() {
    const InitDataToSDAndroid* stars = Require(InitDataToSDAndroid::Instance, "InitDataToSDAndroid");
    // A missing component counts as not done, so the loading scene stays.
    return stars && stars->m_bLoadDataDone;
}
} // namespace

void Main_Menu::Awake() { TheEventManager::PostEvent_StartScene(); }

void Main_Menu::Start() {
    engine::AppServices::KeepScreenAwake(true);
    StartCoroutine(IeLoading(5.f));
}

engine::Routine Main_Menu::IeLoading(float fMinimumWait) {
    co_await engine::WaitForSecondsRealtime(fMinimumWait);
    while (!StarFilesInPlace()) co_await engine::WaitForSecondsRealtime(0.5f);
    OpenScene(TheUIManager::SCENE::WorldSelection);
}

void Main_Menu::Update() {
    if (fCounTime <= 0.f) return;
    fCounTime -= engine::Time::deltaTime();
    // With the defaults the fill is 1 - 5 / 4 = -0.25 at first, 0 after one second and 1 after
    // five.
    if (imaTimeBar) imaTimeBar->fillAmount(1.f - fCounTime / m_fTimeWait);
}
