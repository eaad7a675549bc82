/*
 * Runs one paid wheel spin at a time, from the click to the payout. Spin takes the price and draws
 * two random factors, Update turns the wheel until the speed factor runs out, and Award reads the
 * sector from the angle where the wheel stopped. The result is therefore not chosen beforehand: it
 * follows from the starting angle, the factors and the frames drawn. m_bSpinning links the steps,
 * blocking a second charge while a spin is running and keeping Update idle otherwise.
 */
#include "game/screens/Screen_Spin.h"

#include <cmath>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "game/audio_effects/TheEffectManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/progression/TheDataManager.h"
#include "game/ui/TheUIManager.h"

namespace {

using SOUND = TheSoundManager::SOUND;

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
constexpr float kSectorDegrees = 360.f / Screen_Spin::kSectorCount;
constexpr std::array<int32_t, Screen_Spin::kSectorCount> kSectorGems = {2, 0, 10, 15, 50, 0, 0, 0};

int32_t Price(const TheDataManager& data) { return data.GAME_CONFIG.PRICE_GEM_TO_SPIN_THE_WHEEL; }

void Paint(engine::GameObject* track, float scale, engine::Color color) {
    if (!track) return;
    track->transform().localScale({scale, scale, 1.f});
    if (auto* image = track->GetComponent<engine::Image>()) image->color = color;
}

} // namespace

// An angle of 100 gives 100 / 45 = 2.2, sector 2, while -10 becomes 350 and falls in sector 7.
int32_t Screen_Spin::SectorOf(float angle) {
    float a = std::fmod(angle, 360.f);
    if (a < 0.f) a += 360.f;
    if (a >= 360.f) a = 0.f; // a tiny negative angle rounds up to 360
    const auto sector = static_cast<int32_t>(a / kSectorDegrees);
    // Keeps a quotient that rounds up to 8 inside the table.
    return sector < kSectorCount ? sector : kSectorCount - 1;
}

int32_t Screen_Spin::GemsOfSector(int32_t sector) {
    return sector >= 0 && sector < kSectorCount ? kSectorGems[static_cast<size_t>(sector)] : 0;
}

void Screen_Spin::OnEnable() {
    m_bSpinning = false;
    if (m_txtTextOnButtonSpin)
        if (const TheDataManager* data = DataRoot()) m_txtTextOnButtonSpin->text(std::to_string(Price(*data)));
    if (m_objSpine) m_objSpine->transform().localEulerZ(static_cast<float>(engine::Random::Range(0, 360)));
}

void Screen_Spin::Start() {
    for (engine::Button* b : {buBack, buSpin})
        if (b) b->onClick.AddListener([this, b] { Handler(b); });
}

void Screen_Spin::Handler(engine::Button* button) {
    if (button == buBack) {
        PlaySfx(SOUND::ClickBack);
        HidePopup(TheUIManager::SCREEN::spin);
    } else if (button == buSpin) {
        Spin();
    }
}

void Screen_Spin::Spin() {
    if (m_bSpinning) return;
    TheDataManager* data = DataRoot();
    if (!data) return;
    ThePlayerData& player = data->THE_PLAYER;
    PlaySfx(SOUND::ClickNext);
    // Too few gems open the shop popup instead and leave the balance and the wheel untouched.
    if (player.iGem() < Price(*data)) {
        ShowPopup(TheUIManager::SCREEN::shop_iap);
        return;
    }
    player.iGem(player.iGem() - Price(*data));
    for (engine::GameObject* track : m_arrTrack) Paint(track, 1.f, engine::Color::white());
    m_pNewTime = engine::Random::Range(2.f, 5.f);
    m_pSpine = engine::Random::Range(2.f, 4.f);
    m_bSpinning = true;
}

void Screen_Spin::Update() {
    if (!m_bSpinning) return;
    // The factor loses 0.3 per second, so a start of 3 lasts about 10 seconds.
    m_pNewTime -= 0.3f * engine::Time::deltaTime();
    if (m_objSpine) {
        engine::Transform& wheel = m_objSpine->transform();
        wheel.localEulerZ(wheel.localEulerZ() - m_pNewTime * m_pSpine);
    }
    if (m_pNewTime > 0.f) return;
    m_bSpinning = false;
    // Without a wheel object the angle counts as 0, which is sector 0 and its 2 gems.
    m_fAngle = m_objSpine ? m_objSpine->transform().localEulerZ() : 0.f;
    Award();
}

void Screen_Spin::Award() {
    const int32_t sector = SectorOf(m_fAngle);
    engine::Log::Info("Gift " + std::to_string(sector + 1));
    for (int32_t i = 0; i < kSectorCount; ++i) {
        engine::GameObject* track = m_arrTrack[static_cast<size_t>(i)];
        if (i == sector) {
            Paint(track, 1.3f, engine::Color::white());
        } else if (track) {
            if (auto* image = track->GetComponent<engine::Image>()) image->color = kGrey;
        }
    }
    // Sectors worth 0 start no payout, but the firework plays for them too.
    if (const int32_t gems = GemsOfSector(sector); gems > 0) StartCoroutine(IeAddGems(gems));
    if (TheEffectManager::instance) TheEffectManager::instance->PlayFirework();
}

engine::Routine Screen_Spin::IeAddGems(int32_t gems) {
    co_await engine::WaitForSeconds(1.f);
    PlaySfx(SOUND::coin);
    // Looks the data up again, since a second has passed since the award.
    if (TheDataManager* data = DataRoot()) data->THE_PLAYER.AddGems(gems);
}
