#include "game/scenes/AssetCatalogue.h"

#include "engine/Audio.h"
#include "engine/Resources.h"
#include "game/foundation/TheEnumManager.h"
#include "game/scenes/ArtGenerator.h"
#include "game/scenes/FrontEndArt.h"
#include "game/scenes/SoundGenerator.h"

namespace scenes {

std::vector<SpriteEntry> SpriteCatalogue() {
    std::vector<SpriteEntry> s;
    for (int i = 1; i <= 5; ++i) s.push_back({"BG/Land_" + std::to_string(i), 1920, 1080});
    s.push_back({"BG/Sky", 1920, 1080});
    for (int32_t i = 0; i < TheEnumManager::Count<TheEnumManager::ENEMY_ID>; ++i)
        s.push_back({std::string("Enemies/") + TheEnumManager::Name(static_cast<TheEnumManager::ENEMY_ID>(i)), 96, 96});
    for (int i = 1; i <= 4; ++i) s.push_back({"Enemies/Soldier_Walk_" + std::to_string(i), 96, 96});
    s.push_back({"Enemies/Shadow", 96, 64});
    for (int32_t i = 0; i < TheEnumManager::Count<TheEnumManager::DEFENDER>; ++i)
        s.push_back({std::string("Defenders/") + TheEnumManager::Name(static_cast<TheEnumManager::DEFENDER>(i)), 96, 96});
    for (int i = 1; i <= 7; ++i) s.push_back({"Defenders/Level_" + std::to_string(i), 32, 32});
    for (const char* p : {"Defenders/Base", "Defenders/MuzzleFlash", "Defenders/LaserBeam", "Defenders/Rocket"})
        s.push_back({p, 96, 96});
    for (int32_t i = 0; i < TheEnumManager::Count<TheEnumManager::POOL>; ++i)
        s.push_back({std::string("Effects/") + TheEnumManager::Name(static_cast<TheEnumManager::POOL>(i)), 128, 128});
    for (const char* p : {"Effects/RangeCircle", "Effects/Scorch", "Effects/SelectionRing"}) s.push_back({p, 256, 256});
    for (const char* p : {"UI/Lock", "UI/Star", "UI/LevelButton_0", "UI/LevelButton_1",
                          "UI/LevelButton_2", "UI/LevelButton_3"})
        s.push_back({p, 128, 128});
    s.push_back({"UI/Ray", 256, 256});
    s.push_back({"UI/Wheel", 512, 512});
    s.push_back({"UI/WheelPointer", 64, 64});
    s.push_back({"UI/WheelSlot", 96, 96});
    s.push_back({"UI/Tutorial_1", 600, 310});
    s.push_back({"UI/Tutorial_2", 600, 310});
    s.push_back({"Effects/Firework", 128, 128});
    s.push_back({"Level/Road", 64, 64});
    s.push_back({"Level/RoadJoint", 64, 64});
    for (const char* p : {"Level/Home", "Level/HomeLight", "Level/PlayerPos_Grass", "Level/PlayerPos_Sand",
                          "Level/PlayerPos_Snow", "Level/PlayerPos_Stone", "Level/PlayerPos_Default", "Level/PlayerPos"})
        s.push_back({p, 128, 128});
    for (const char* p : {"UI/BarBack", "UI/BarFill", "UI/Board", "UI/ButtonClose", "UI/ButtonPause", "UI/ButtonStart",
                          "UI/Coin", "UI/CoinX5", "UI/Heart", "UI/Plate", "UI/Ribbon", "UI/SpeedNormal", "UI/SpeedFast",
                          "UI/Dim", "UI/Difficulty_Easy", "UI/Difficulty_Normal", "UI/Difficulty_Hard",
                          "UI/IconCarrier", "UI/IconAirforce", "UI/IconInfantry", "UI/Button", "UI/Ice", "UI/Gem",
                          "UI/Slot"})
        s.push_back({p, 128, 128});
    for (int32_t i = 0; i < TheEnumManager::Count<TheEnumManager::SUPPORT>; ++i)
        s.push_back({std::string("UI/Support_") + TheEnumManager::Name(static_cast<TheEnumManager::SUPPORT>(i)), 128, 128});
    s.push_back({"UI/Logo", 512, 512});  // shown large on the splash and the loading screen
    for (SpriteEntry& e : FrontEndArtCatalogue()) s.push_back(std::move(e));
    return s;
}

std::vector<ClipEntry> ClipCatalogue() {
    std::vector<ClipEntry> c;
    for (int32_t i = 0; i < TheEnumManager::Count<TheSoundManagerTypes::SOUND>; ++i) {
        auto sound = static_cast<TheSoundManagerTypes::SOUND>(i);
        std::string name = TheEnumManager::Name(sound);
        float length = 0.3f;
        if (name == "win" || name == "gameover") length = 2.5f;
        if (name == "airplane_moving" || name == "tank_moving") length = 2.f;
        if (name.rfind("exploision", 0) == 0 || name == "sfxFirework") length = 1.f;
        c.push_back({"Sounds/" + name, length});
    }
    c.push_back({"Music/Track_1", 96.f});
    c.push_back({"Music/Track_2", 112.f});
    return c;
}

void RegisterAssetCatalogue() {
    for (const auto& e : SpriteCatalogue()) {
        if (engine::Resources::FindSprite(e.path)) continue;
        engine::Sprite sprite;
        sprite.name = e.path;
        sprite.width = e.width;
        sprite.height = e.height;
        engine::Resources::RegisterSprite(e.path, std::move(sprite));
    }
    for (const auto& e : ClipCatalogue()) {
        if (engine::Resources::FindAudioClip(e.path)) continue;
        engine::AudioClip clip;
        clip.name = e.path;
        clip.length = e.length;
        engine::Resources::RegisterAudioClip(e.path, std::move(clip));
    }
}

void GenerateAssets() {
    GenerateArt();
    GenerateSounds();
}

}  // namespace scenes
