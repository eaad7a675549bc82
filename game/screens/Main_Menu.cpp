#include "game/screens/Main_Menu.h"

#include "engine/AppServices.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "game/foundation/TheEventManager.h"
#include "game/progression/InitDataToSDAndroid.h"
#include "game/ui/TheUIManager.h"

namespace {
bool StarFilesInPlace() { return InitDataToSDAndroid::Instance && InitDataToSDAndroid::Instance->m_bLoadDataDone; }
} // namespace

void Main_Menu::Awake() { TheEventManager::PostEvent_StartScene(); }

void Main_Menu::Start() {
    engine::AppServices::KeepScreenAwake(true);
    StartCoroutine(IeLoading(5.f));
}

engine::Routine Main_Menu::IeLoading(float fMinimumWait) {
    co_await engine::WaitForSecondsRealtime(fMinimumWait);
    while (!StarFilesInPlace()) co_await engine::WaitForSecondsRealtime(0.5f);
    if (TheUIManager::Instance) TheUIManager::Instance->OpenScene(TheUIManager::SCENE::WorldSelection);
}

void Main_Menu::Update() {
    if (fCounTime <= 0.f) return;
    fCounTime -= engine::Time::deltaTime();
    if (imaTimeBar) imaTimeBar->fillAmount(1.f - fCounTime / m_fTimeWait);
}
