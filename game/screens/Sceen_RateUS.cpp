/*
 * Runs a short yes/no dialogue on one pair of buttons whose meaning depends on the current step.
 * OnEnable returns to the first question each time; ShowStep stores the step and swaps the texts,
 * and the two click handlers branch on that stored step. Yes to the first question leads to the
 * rating request, No leads to the feedback request, and either answer after that closes the popup.
 */
#include "game/screens/Sceen_RateUS.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Text.h"
#include "game/foundation/InfoGame.h"
#include "game/progression/TheDataManager.h"
#include "game/ui/TheUIManager.h"

namespace {

struct StepTexts {
    const char* question;
    const char* yes;
    const char* no;
};

// Indexed by the TYLE value, so the rows must stay in the enum's order.
constexpr StepTexts kSteps[] = {
    {"Enjoying this game?", "YES", "NO REALLY"},
    {"Would you mind giving us some feedback?", "OK, SURE", "NO, THANKS"},
    {"How about a rating on store, then?", "OK, SURE", "NO, THANKS"},
};

void Label(engine::Button* button, const char* text) {
    if (!button) return;
    if (auto* label = button->gameObject().GetComponentInChildren<engine::Text>(true)) label->text(text);
}

void Close() { HidePopup(TheUIManager::SCREEN::rate_us); }

} // namespace

void Sceen_RateUS::OnEnable() { ShowStep(TYLE::EnjoyingThisGame); }

void Sceen_RateUS::Start() {
    if (buYes) buYes->onClick.AddListener([this] { Button_Yes(); });
    if (buNot) buNot->onClick.AddListener([this] { Button_Not(); });
}

void Sceen_RateUS::ShowStep(TYLE step) {
    eTyle = step;
    const StepTexts& t = kSteps[static_cast<int32_t>(step)];
    if (txtContent) txtContent->text(t.question);
    Label(buYes, t.yes);
    Label(buNot, t.no);
}

void Sceen_RateUS::Button_Yes() {
    switch (eTyle) {
    case TYLE::EnjoyingThisGame:
        ShowStep(TYLE::HowAboutARating);
        break;
    case TYLE::WouldYouMindGivingUsSomeFeedback:
        OpenInfoLink(&InfoGame::strEmailReport);
        Close();
        break;
    case TYLE::HowAboutARating: {
        auto& store = engine::KeyValueStore::Instance();
        // Recorded on the tap itself, before the link opens; whether a rating was really given is
        // not checked here.
        store.SetString("like", "done");
        store.Save();
        OpenInfoLink(&InfoGame::strLinkLike);
        Close();
        break;
    }
    }
}

void Sceen_RateUS::Button_Not() {
    if (eTyle == TYLE::EnjoyingThisGame) {
        ShowStep(TYLE::WouldYouMindGivingUsSomeFeedback);
        return;
    }
    Close();
}
