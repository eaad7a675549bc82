/*
 * Carries a won level's stars and gems to disk, and completes at the next start a save that was
 * interrupted. Record updates the loaded level, then writes note, star file and gems in that
 * order. FinishCutShort reads the note back and works on the stored files and the key-value store
 * directly, because the progression is not loaded yet. The note holds the balance before and after
 * the reward, which is how a replay tells whether the gems were already paid.
 */
#include "game/progression/VictoryJournal.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "engine/DataFolder.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "game/progression/TheDataManager.h"
#include "game/progression/TheLoadXmlManager.h"

namespace {

using TheEnumManager::MAP;

// The level is an index counted from 0; both balances are absolute amounts, not the reward.
struct Note {
    MAP map = MAP::map1;
    int32_t level = 0;
    int32_t stars = 0;
    TheEnumManager::DIFFICUFT difficulty = TheEnumManager::DIFFICUFT::Easy;
    int32_t gemsBefore = 0;
    int32_t gemsAfter = 0;
};

// Parse reads these fields in this order, so the two change together. World value 1, level index
// 4, 3 stars, difficulty 1 and gems going from 100 to 150 give "victory 2 4 3 1 100 150": the
// world is counted from 1, the level from 0.
std::string Text(const Note& n) {
    return "victory " + std::to_string(static_cast<int32_t>(n.map) + 1) + " " + std::to_string(n.level) + " " +
           std::to_string(n.stars) + " " + std::to_string(static_cast<int32_t>(n.difficulty)) + " " +
           std::to_string(n.gemsBefore) + " " + std::to_string(n.gemsAfter) + "\n";
}

std::optional<Note> Parse(const std::string& text) {
    std::istringstream in(text);
    std::string word, rest;
    int64_t world = 0, level = 0, stars = 0, difficulty = 0, before = 0, after = 0;
    // Every field must be there and nothing may follow the last one; the read into `rest` succeeds
    // only when there is extra text.
    if (!(in >> word >> world >> level >> stars >> difficulty >> before >> after) || word != "victory" || (in >> rest))
        return std::nullopt;
    auto within = [](int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; };
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    // Checked before the narrowing casts below, so both enum values and the star count are in
    // range. The level has no upper limit here; GetLevel decides whether it exists.
    if (!within(world, 1, TheEnumManager::Count<MAP>) || !within(level, 0, hi) || !within(stars, 0, 3) ||
        !within(difficulty, 0, TheEnumManager::Count<TheEnumManager::DIFFICUFT> - 1) || !within(before, lo, hi) ||
        !within(after, lo, hi))
        return std::nullopt;
    Note n;
    n.map = static_cast<MAP>(world - 1);
    n.level = static_cast<int32_t>(level);
    n.stars = static_cast<int32_t>(stars);
    n.difficulty = static_cast<TheEnumManager::DIFFICUFT>(difficulty);
    n.gemsBefore = static_cast<int32_t>(before);
    n.gemsAfter = static_cast<int32_t>(after);
    return n;
}

// The balance after a reward, as ThePlayerData::AddGems would leave it.
int32_t BalanceAfter(int32_t before, int32_t reward) {
    // The sum is made in 64 bits, so a large reward cannot overflow before it is clamped to
    // 0..kMaxGems.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(before) + reward, 0, ThePlayerData::kMaxGems));
}

} // namespace

std::filesystem::path VictoryJournal::File() { return engine::DataFolder::Root() / "victory.journal"; }

bool VictoryJournal::Record(TheDataManager& data, int32_t stars, int32_t gems) {
    ThePlayerData& player = data.THE_PLAYER;
    MapManager::Map* world = data.MAP_MANAGER.GetMap(player.eCurrentMap);
    MapManager::InfoLevel* level = world ? world->GetLevel(player.iCurrentLevel) : nullptr;
    // Both balances are fixed before anything changes, since the note has to hold the amount from
    // before the payment.
    const int32_t before = player.iGem();
    const int32_t after = BalanceAfter(before, gems);
    if (!level) {
        engine::Log::Error("victory not recorded: level " + std::to_string(player.iCurrentLevel + 1) + " of " +
                           TheEnumManager::Name(player.eCurrentMap) + " is not loaded");
        player.iGem(after);
        return false;
    }
    // The latest victory replaces the stored one, even a better one.
    level->iStar = std::clamp(stars, 0, 3);
    level->eDifficuft = player.eDifficuft;
    // Debug mode keeps the stars in memory and pays the gems, but writes neither note nor star
    // file.
    if (data.eMode == TheDataManager::MODE::debug) {
        player.iGem(after);
        return false;
    }
    // Takes the clamped stars from the level, as Parse refuses a note with stars outside 0 to 3.
    const Note note{player.eCurrentMap, player.iCurrentLevel, level->iStar, level->eDifficuft, before, after};
    // Without the note the order alone protects: stars first, so a replay never pays twice.
    const bool noted = engine::DataFolder::WriteAllText(File(), Text(note));
    const bool saved = data.MAP_MANAGER.Save(player.eCurrentMap);
    player.iGem(after);
    // A star file that could not be written is tried once more at the next start.
    if (noted && saved) engine::DataFolder::Delete(File());
    return saved;
}

void VictoryJournal::FinishCutShort() {
    // Leftovers of an interrupted write of the note go first, even when there is no note to
    // replay.
    engine::DataFolder::RemoveUnfinishedWrites(File());
    if (!engine::DataFolder::Exists(File())) return;
    const std::optional<std::string> text = engine::DataFolder::ReadAllText(File());
    const std::optional<Note> note = text ? Parse(*text) : std::nullopt;
    if (!note) {
        // Written whole or not at all, so this was never the game's note.
        engine::Log::Error("ignoring " + File().string() + ": not a victory note");
        engine::DataFolder::Delete(File());
        return;
    }
    // A temporary model of the whole world, because WriteStarWorld rewrites the whole file: the
    // other levels must be loaded to keep their stars.
    MapManager::Map world;
    world.DATA.eMap = note->map;
    world.LIST_LEVEL = TheLoadXmlManager::LoadStarWorldfromXml(note->map);
    MapManager::InfoLevel* level = world.GetLevel(note->level);
    bool saved = false;
    // A level index the world does not have skips the stars, but the gems below are still settled.
    if (level) {
        level->iStar = note->stars;
        level->eDifficuft = note->difficulty;
        saved = TheLoadXmlManager::WriteStarWorld(note->map, world);
    }
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    const int32_t gems = std::clamp(store.GetInt("GemUser"), 0, ThePlayerData::kMaxGems); // as iGem reads it
    // With a note of 100 to 150, a balance of 150 means the gems were already paid, 100 means they
    // are still owed and are set to 150, and 120 matches neither and is left alone.
    bool paid = gems == note->gemsAfter;
    // When the reward changed nothing, as at the gem limit, both balances are equal and there is
    // nothing to write.
    if (gems == note->gemsBefore && note->gemsBefore != note->gemsAfter) {
        store.SetInt("GemUser", note->gemsAfter);
        paid = store.Save();
    }
    engine::Log::Error("a victory on level " + std::to_string(note->level + 1) + " of " +
                       TheEnumManager::Name(note->map) +
                       " was cut short: " + (saved ? "its stars are stored" : "its stars could not be stored") + ", " +
                       (paid ? "its gems are paid" : "the gem balance moved on since, left as it is"));
    // Removed whatever the outcome: a note left behind could pay again at a later start, once the
    // balance happened to equal gemsBefore.
    engine::DataFolder::Delete(File());
}
