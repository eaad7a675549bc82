// Every scene and every popup, drawn at the window sizes a player meets, keeps each text on its
// own: no text breaks out of its box and no two texts of one screen overlap. The texts are
// measured as the renderer laid them out with the game's font (offscreen, software-drawn, so
// no display is needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/WindowBoot.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/TextMesh.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/TheEnumManager.h"
#include "game/scenes/ArtGenerator.h"
#include "game/scenes/GameBoot.h"
#include "game/screens/Screen_Tutorial.h"
#include "game/ui/TheUIManager.h"
#include "game/ui/UiScale.h"
#include "headless/HeadlessBackend.h"
#include "sdl/SdlRenderer.h"
#include "sdl/SdlWindow.h"
#include "tools/PlayerActions.h"
#include "tools/ShotScene.h"

namespace fs = std::filesystem;

namespace {

using Placed = sdl::SdlRenderer::PlacedText;
using TheEnumManager::DEFENDER;

// One screen as a player sees it: how to get there, and a name for the findings.
struct Staging {
    std::string name;
    std::function<void()> stage;
};

// The scenes as the game opens them, every popup of the manager's list alone over the battle
// (so a popup added to the list is checked with no change here), and the battle's panels: the
// build bar at a spot, the properties of each kind, the tip of every buy and support button.
std::vector<Staging> Stagings() {
    std::vector<Staging> out;
    for (int32_t i = 0; i < TheEnumManager::Count<TheUIManager::SCENE>; ++i) {
        const std::string scene = TheEnumManager::Name(static_cast<TheUIManager::SCENE>(i));
        out.push_back({scene, [scene] {
                           StageShot(scene, {}, std::nullopt);
                           TheUIManager::Instance->HideAllPopup(); // a first visit's gift or tutorial
                       }});
    }
    StageShot("Gameplay", {}, std::nullopt); // the list is filled once the manager is up
    for (const TheUIManager::POP_UP& p : TheUIManager::Instance->LIST_POP_UP) {
        const TheUIManager::SCREEN screen = p.ePopup;
        out.push_back(
            {std::string("popup ") + TheEnumManager::Name(screen), [screen] { StageShot("Gameplay", {}, screen); }});
    }
    // The tutorial's second page has the other caption.
    out.push_back({"popup tutorial, next page", [] {
                       StageShot("Gameplay", {}, TheUIManager::SCREEN::tutorial);
                       TheUIManager::Instance->GetPoup(TheUIManager::SCREEN::tutorial)
                           ->GetComponent<Screen_Tutorial>()
                           ->Button_Next();
                   }});
    // The popups whose texts change with a press: the rate prompt's other questions and the
    // settings with music and sound off.
    for (const char* press : {"rate_us/buNot", "rate_us/buYes", "setting/m_buMusic"}) {
        const std::string button = press;
        const auto screen = *TheEnumManager::Parse<TheUIManager::SCREEN>(button.substr(0, button.find('/')));
        out.push_back({"popup after " + button, [screen, button] {
                           StageShot("Gameplay", {}, screen);
                           EXPECT_TRUE(player::Click(button)) << button;
                           if (screen == TheUIManager::SCREEN::setting) {
                               EXPECT_TRUE(player::Click("setting/m_buSound"));
                           }
                           engine::Runtime::Current().Advance(0.1f);
                       }});
    }
    auto battle = [] {
        StageShot("Gameplay", {}, std::nullopt);
        TheUIManager::Instance->HideAllPopup();
        ThePrefabLevel::Instance->COIN(100000);
        engine::Runtime::Current().Advance(0.1f);
    };
    out.push_back({"build bar", [battle] {
                       battle();
                       player::Tap(player::FreeSpots().at(0).pos);
                       engine::Runtime::Current().Advance(0.3f);
                   }});
    for (int32_t k = 0; k < TheEnumManager::Count<DEFENDER>; ++k) {
        const auto kind = static_cast<DEFENDER>(k);
        out.push_back({std::string("properties ") + TheEnumManager::Name(kind), [battle, kind] {
                           battle();
                           const player::Spot spot = player::FreeSpots().at(0);
                           if (!player::Build(spot, kind)) return; // a kind the bar does not sell
                           engine::Runtime::Current().Advance(0.2f);
                           player::Tap(spot.pos);
                           engine::Runtime::Current().Advance(0.3f);
                       }});
    }
    // A pointer resting on a buy or support button brings up its tip.
    auto tip = [battle](const std::string& button) {
        battle();
        player::Tap(player::FreeSpots().at(0).pos);
        engine::Runtime::Current().Advance(0.3f);
        const engine::Button* b = player::FindButton(button);
        if (!b) return;
        const engine::Rect r = b->layoutRect();
        engine::Input::MovePointer(engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f}));
        engine::Runtime::Current().Advance(0.4f);
    };
    for (int32_t k = 0; k < TheEnumManager::Count<DEFENDER>; ++k) {
        const std::string button = std::string("buBuy_") + TheEnumManager::Name(static_cast<DEFENDER>(k));
        out.push_back({"tip " + button, [tip, button] { tip(button); }});
    }
    for (int32_t k = 0; k < TheEnumManager::Count<TheEnumManager::SUPPORT>; ++k) {
        const std::string button =
            std::string("buSupport_") + TheEnumManager::Name(static_cast<TheEnumManager::SUPPORT>(k));
        out.push_back({"tip " + button, [tip, button] { tip(button); }});
    }
    return out;
}

std::string TextOf(const engine::Component& c) {
    if (auto* t = dynamic_cast<const engine::Text*>(&c)) return t->text();
    if (auto* t = dynamic_cast<const engine::TextMesh*>(&c)) return t->text();
    return {};
}

std::string Describe(const Placed& p) {
    char at[96];
    std::snprintf(at, sizeof at, " (%.0f,%.0f %.0fx%.0f)", p.x, p.y, p.w, p.h);
    return "\"" + TextOf(*p.owner) + "\" [" + p.owner->gameObject().name() + "]" + at;
}

// A pixel of slack for the rounding of boxes to whole pixels.
constexpr float kSlack = 1.f;

bool Overlap(const Placed& a, const Placed& b) {
    return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h && b.y + kSlack < a.y + a.h;
}

bool Covers(const Placed& cover, const Placed& text) {
    return cover.x <= text.x && cover.y <= text.y && cover.x + cover.w >= text.x + text.w &&
           cover.y + cover.h >= text.y + text.h;
}

// Everything wrong with the texts of one drawn frame, in drawing order; a text that an opaque
// image drawn later hides whole is not seen.
std::vector<std::string> Findings(const std::vector<Placed>& drawn) {
    std::vector<Placed> placed;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].cover) continue;
        bool hidden = false;
        for (size_t j = i + 1; j < drawn.size() && !hidden; ++j) hidden = drawn[j].cover && Covers(drawn[j], drawn[i]);
        if (!hidden) placed.push_back(drawn[i]);
    }
    std::vector<std::string> out;
    for (const Placed& p : placed) {
        if (p.boxW <= 0.f) continue; // a world text has no box
        if (p.w > p.boxW + kSlack || p.h > p.boxH + kSlack) {
            char box[64];
            std::snprintf(box, sizeof box, " overflows its %.0fx%.0f box", p.boxW, p.boxH);
            out.push_back(Describe(p) + box + (p.wrapped ? " (wrapped)" : ""));
        }
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
            if (Overlap(placed[i], placed[j])) out.push_back(Describe(placed[i]) + " overlaps " + Describe(placed[j]));
    return out;
}

TEST(TextFit, NoTextLeavesItsBoxOrCoversAnotherOnAnyScreenAtAnySize) {
    struct Size {
        int32_t w, h;
    };
    for (const Size size : {Size{800, 600}, Size{1024, 768}, Size{1280, 720}, Size{1920, 1080}}) {
        WindowBoot boot;
        if (!boot.Start({.game = {.contentDir = BULWARK_CONTENT_DIR},
                         .width = size.w,
                         .height = size.h,
                         .software = true,
                         .offscreen = true,
                         .art = WindowArt::Pictures}))
            GTEST_SKIP() << "no offscreen window to measure texts in: " << boot.error();
        sdl::SdlWindow& window = boot.window();
        std::vector<Placed> placed;
        for (const int32_t percent : UiScale::kChoices) {
            UiScale::SetPercent(percent); // every scene staged after this opens at the size
            for (const Staging& s : Stagings()) {
                if (TheUIManager::Instance) TheUIManager::Instance->HideAllPopup(); // as a scene change does
                engine::Input::MovePointer({-1.f, -1.f});                           // off the window
                s.stage();
                placed.clear();
                window.renderer().RecordTexts(&placed);
                window.renderer().Draw();
                window.renderer().RecordTexts(nullptr);
                EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [](const Placed& p) { return !p.cover; }))
                    << s.name << " drew no text";
                for (const std::string& f : Findings(placed))
                    ADD_FAILURE() << size.w << "x" << size.h << " at " << percent << " % " << s.name << ": " << f;
            }
        }
        UiScale::SetPercent(100);
    }
}

} // namespace
