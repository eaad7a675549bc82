// Before each wave, a small panel at the entry of every road the wave will use shows the kinds
// of enemy coming along it (their pictures), how many of each, and marks aircraft: before the
// start button is pressed it shows the first wave; later the next wave, from the moment the
// running one has sent its last enemy until the next one starts.
//
// Presentation only: it reads the level's waves and changes nothing. Each road's panel has a
// place of its own, worked out once per level, that covers no build spot, no ground road, the
// home, nor the battle bar.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/battle/LevelDefinition.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine
class Wave;

class NextWavePreview : public engine::Component {
public:
    // Kinds shown per road (a road that gets more shows its first four).
    static constexpr size_t kEntries = 4;
    // Panel sizes, canvas units (a hundred to a world unit): entries on a grid of cells, each
    // a picture over its count.
    static constexpr float kCellWidth = 56.f;
    static constexpr float kCellHeight = 74.f;
    static constexpr float kPadding = 6.f;
    static constexpr float kFrame = 3.f;

    struct Box {
        engine::Vector2 lo, hi; // world units
        int32_t columns = 1;    // of the entries in it
        int32_t capacity = 0;   // entries it holds
        bool empty() const { return !(lo.x < hi.x && lo.y < hi.y); }
    };

    // One entry: the enemy's picture, the aircraft mark over its corner and the count under it.
    struct Entry {
        engine::GameObject* obj = nullptr;
        engine::Image* imaEnemy = nullptr;
        engine::GameObject* objAirMark = nullptr;
        engine::Text* txtCount = nullptr;
    };
    // One road's panel: a dark frame, the light plate in it and its entries.
    struct Panel {
        engine::GameObject* obj = nullptr;
        engine::Image* imaFrame = nullptr;
        engine::Image* imaPlate = nullptr;
        std::array<Entry, kEntries> entries{};
    };
    // Scene content: one panel per possible road, all hidden at first.
    std::vector<Panel> LIST_PANEL;
    // Scene content: the battle bar's pieces that no panel may cover.
    std::vector<engine::GameObject*> LIST_KEEP_CLEAR;

    // Size in world units of a panel that shows `entries` kinds in `columns` columns.
    static engine::Vector2 PanelSize(size_t entries, int32_t columns);
    // Where a road's enemies come into sight: the first point of the road inside the field.
    static engine::Vector2 EntryPoint(const std::vector<engine::Vector2>& road);
    // A place per road of `def` (in its order) for a panel of as many kinds as the road may
    // bring at once (EntriesFor) in a row, two rows or a column, as near the road's entry as it
    // can be without covering a spot, a ground road, the home, a box of `keepOut` or an earlier
    // road's place, and inside the field. Where none is, a place for fewer kinds; an empty box
    // where not even one fits.
    static std::vector<Box> Layout(const LevelDefinition& def, const std::vector<Box>& keepOut);
    // The kinds a road may bring in one wave: the level's ground types (at most kEntries), or
    // one on the air road (a wave has one aircraft group at most).
    static size_t EntriesFor(const LevelDefinition& def, const LevelRoad& road);
    // The pictures of LIST_KEEP_CLEAR, in world units.
    std::vector<Box> KeepOutBoxes() const;

    // The wave to show now (null: none). The running level decides; see the file comment.
    const Wave* ComingWave() const;
    // Fills and places the panels of the roads `wave` uses and hides the others (all for none).
    void Show(const Wave* wave);
    // Each road's place, in the level file's order, once the level's waves exist.
    const std::vector<Box>& Places() const { return m_places; }

protected:
    void Update() override;

private:
    struct Kind {
        TheEnumManager::ENEMY_ID id;
        int32_t count;
        bool air;
    };

    void LayOut();
    void HideAll();

    std::vector<Box> m_places; // per road of the definition
    std::vector<std::string> m_roadNames;
    std::vector<engine::Vector2> m_entries;
    int32_t m_shownIndex = 0; // the wave shown, from 1; 0 for none
    bool m_laidOut = false;
    uint32_t m_uiVersion = 0;  // the interface size the places were worked out for
    std::vector<Kind> m_kinds; // of a road, while a wave is shown
    // The leading waves of the list at m_doneOf found done sending (see ComingWave).
    mutable const Wave* m_doneOf = nullptr;
    mutable size_t m_doneWaves = 0;
};
