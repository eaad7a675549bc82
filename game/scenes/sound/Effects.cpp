// The game's sound effects, one row per sound the game plays: clicks and popups, shots, hits
// and explosions, the supports, the engines' hums (they loop) and the end of a battle.
#include "game/scenes/AssetFamilies.h"
#include "game/scenes/sound/Synth.h"

namespace scenes {
namespace {

using namespace synth;
using TheSoundManagerTypes::SOUND;

// Synthesizes the sound effects from tones, noise and drones instead of loading recordings. The
// kEffects table ties each SOUND to a length in seconds and to a function that writes into a
// buffer, and EffectClips turns the table into clip entries. Within a function, layers that share
// a stretch of time sound together, while start times set one part after another. Layers that
// should last to the end take their length from the buffer, so they follow when a row's length
// changes.
constexpr float kShort = 0.3f, kBlast = 1.f, kHum = 2.f, kEnding = 2.5f; // seconds
// One peak level for the whole table, handed to AddNamed together with the rows.
constexpr float kPeak = 0.8f;

// Four variants of one hit, each lower than the last: K = 1 slides from 230 to 110 Hz, K = 4 from
// 140 to 80. The hiss gets a different number for each variant, 41 to 44.
template <int32_t K>
void EnemyHit(Buffer& b) {
    const float k = static_cast<float>(K);
    Tone(b, 0.f, 0.2f, 260.f - 30.f * k, 120.f - 10.f * k, 0.5f, Wave::Square, 0.07f);
    Hiss(b, 0.f, 0.08f, 0.4f, 0.03f, 0.4f, 40 + static_cast<uint32_t>(k));
}

// One row per sound, in the order of the enum, which the assertion after the table checks.
constexpr auto kEffects = std::to_array<NamedClip<SOUND>>({
    {SOUND::ClickNext, kShort, [](Buffer& b) { Tone(b, 0.f, 0.06f, 1300.f, 1500.f, 0.6f, Wave::Square, 0.02f); }},
    {SOUND::ClickBack, kShort, [](Buffer& b) { Tone(b, 0.f, 0.08f, 900.f, 600.f, 0.6f, Wave::Square, 0.025f); }},
    {SOUND::hide_pop_up, kShort, [](Buffer& b) { Tone(b, 0.f, 0.18f, 900.f, 300.f, 0.5f, Wave::Triangle, 0.08f); }},
    {SOUND::gameover, kEnding,
     [](Buffer& b) {
         const float len = Length(b);
         const int32_t notes[] = {67, 66, 65, 64};
         // Four notes, each a semitone lower, start 0.4 seconds apart. The first three last 0.45,
         // so each runs slightly into the next. The last starts at 1.2, holds for the rest of the
         // clip and sags by 3 percent in pitch.
         for (int32_t i = 0; i < 4; ++i) {
             const float f = NoteHz(notes[i]);
             Tone(b, 0.4f * static_cast<float>(i), i == 3 ? len - 1.2f : 0.45f, f, i == 3 ? f * 0.97f : f, 0.3f, Wave::Triangle,
                  i == 3 ? 0.6f : 0.3f, 4.f);
         }
     }},
    {SOUND::win, kEnding,
     [](Buffer& b) {
         const float len = Length(b);
         Arpeggio(b, 0.f, 0.15f, {72, 76, 79, 84}, 0.3f, Wave::Square, 0.12f);
         // The four notes of the run come back as a held chord. It enters at 0.6 seconds, four
         // steps of 0.15, just when a fifth note would be due, and lasts to the end.
         for (int32_t n : {72, 76, 79, 84}) Tone(b, 0.6f, len - 0.6f, NoteHz(n), NoteHz(n), 0.15f, Wave::Triangle, 0.8f);
     }},
    {SOUND::ui_show_popup, kShort, [](Buffer& b) { Tone(b, 0.f, 0.18f, 300.f, 950.f, 0.5f, Wave::Triangle, 0.1f); }},
    {SOUND::moving_board, kShort, [](Buffer& b) { Hiss(b, 0.f, Length(b), 0.8f, 0.15f, 0.15f, 1, 0.1f); }},
    {SOUND::mobing_board_single, kShort, [](Buffer& b) { Hiss(b, 0.f, 0.15f, 0.8f, 0.05f, 0.2f, 2, 0.03f); }},
    {SOUND::star, kShort, [](Buffer& b) { Arpeggio(b, 0.f, 0.05f, {84, 88, 91, 96}, 0.4f, Wave::Triangle, 0.06f); }},
    {SOUND::coin, kShort,
     [](Buffer& b) {
         Tone(b, 0.f, 0.07f, NoteHz(83), NoteHz(83), 0.4f, Wave::Square, 0.1f);
         // Takes over at 0.07, the moment the first note stops, and ends at 0.29, just inside the
         // 0.3 seconds of a short clip.
         Tone(b, 0.07f, 0.22f, NoteHz(88), NoteHz(88), 0.4f, Wave::Square, 0.08f);
     }},
    {SOUND::using_player, kShort,
     [](Buffer& b) {
         Boom(b, 0.f, 0.2f, 0.6f, 3, 0.1f);
         Tone(b, 0.1f, 0.08f, 800.f, 800.f, 0.3f, Wave::Square, 0.02f);
     }},
    {SOUND::touch_player_pos, kShort, [](Buffer& b) { Tone(b, 0.f, 0.1f, 500.f, 700.f, 0.6f, Wave::Sine, 0.04f); }},
    {SOUND::properties_sell, kShort, [](Buffer& b) { Arpeggio(b, 0.f, 0.06f, {88, 83, 79}, 0.35f, Wave::Square, 0.05f); }},
    {SOUND::properties_level_up, kShort,
     [](Buffer& b) { Arpeggio(b, 0.f, 0.06f, {72, 76, 79, 84}, 0.35f, Wave::Square, 0.05f); }},
    {SOUND::soldier_nomarl_shot, kShort,
     [](Buffer& b) {
         Hiss(b, 0.f, 0.12f, 0.9f, 0.03f, 0.6f, 4);
         Tone(b, 0.f, 0.06f, 220.f, 90.f, 0.5f, Wave::Sine, 0.03f);
     }},
    {SOUND::soldier_machine_shot, kShort,
     [](Buffer& b) {
         // Four bursts of 0.06 seconds, one every 0.07, leave a tiny gap between shots, and the
         // last ends at 0.27. Each gets its own number, 5 to 8, so the burst is not one noise
         // repeated.
         for (int32_t i = 0; i < 4; ++i) Hiss(b, 0.07f * static_cast<float>(i), 0.06f, 0.8f, 0.02f, 0.7f, 5 + static_cast<uint32_t>(i));
     }},
    {SOUND::soldier_lazer_shot, kShort, [](Buffer& b) { Tone(b, 0.f, 0.25f, 1900.f, 250.f, 0.45f, Wave::Saw, 0.12f, 60.f); }},
    {SOUND::canon_shot, kShort,
     [](Buffer& b) {  // a heavy thump behind a short muzzle crack
         Hiss(b, 0.f, 0.05f, 0.5f, 0.012f, 0.5f, 6);
         Tone(b, 0.f, Length(b), 110.f, 42.f, 0.9f, Wave::Sine, 0.07f);
         Hiss(b, 0.f, Length(b), 0.5f, 0.06f, 0.05f, 61);
     }},
    {SOUND::rocket_shot, kShort,
     [](Buffer& b) {
         // Hiss and tone both fill the clip while the tone climbs from 200 to 500 Hz, so the
         // rocket seems to pull away.
         Hiss(b, 0.f, Length(b), 0.7f, 0.25f, 0.35f, 7, 0.05f);
         Tone(b, 0.f, Length(b), 200.f, 500.f, 0.2f, Wave::Saw, 0.2f);
     }},
    {SOUND::cannon_airplane_shot, kShort,
     [](Buffer& b) {
         Boom(b, 0.f, 0.12f, 0.6f, 8, 0.3f);
         // Starts 0.01 seconds after the first shot has ended, so the two stay apart.
         Boom(b, 0.13f, 0.12f, 0.6f, 9, 0.3f);
     }},
    {SOUND::bullet_canon_explosion, kShort,
     [](Buffer& b) {  // the shell lands: a crunch and a little debris
         Tone(b, 0.f, Length(b), 170.f, 55.f, 0.6f, Wave::Sine, 0.05f);
         Hiss(b, 0.f, Length(b), 0.9f, 0.07f, 0.18f, 10, 0.004f);
         Crackle(b, 0.04f, 0.16f, 5, 0.12f, 12);
     }},
    {SOUND::lost_blood, kShort, [](Buffer& b) { Tone(b, 0.f, Length(b), 220.f, 110.f, 0.5f, Wave::Square, 0.2f, 15.f); }},
    {SOUND::using_skill_freeze, kShort,
     [](Buffer& b) {
         // Steps down three semitones at a time, from note 96 to 84, a full octave. The notes
         // start 0.04 seconds apart but last 0.2, so they ring over one another.
         for (int32_t i = 0; i < 5; ++i)
             Tone(b, 0.04f * static_cast<float>(i), 0.2f, NoteHz(96 - 3 * i), NoteHz(96 - 3 * i), 0.25f, Wave::Sine, 0.08f, 20.f);
         Hiss(b, 0.f, Length(b), 0.2f, 0.15f, 0.9f, 11, 0.05f);
     }},
    {SOUND::using_skill_x5_coin, kShort,
     [](Buffer& b) { Arpeggio(b, 0.f, 0.045f, {83, 88, 83, 88, 91, 95}, 0.3f, Wave::Square, 0.04f); }},
    {SOUND::using_skill_home_defense, kShort,
     [](Buffer& b) { Tone(b, 0.f, Length(b), 400.f, 900.f, 0.4f, Wave::Saw, 0.3f, 40.f); }},
    {SOUND::using_skill_level_up, kShort,
     [](Buffer& b) { Arpeggio(b, 0.f, 0.05f, {67, 72, 76, 79, 84}, 0.35f, Wave::Triangle, 0.08f); }},
    {SOUND::exploision_1, kBlast,
     [](Buffer& b) {  // a sharp crack with a short body
         Hiss(b, 0.f, 0.08f, 0.6f, 0.02f, 0.35f, 21);
         Tone(b, 0.f, 0.5f, 150.f, 50.f, 0.8f, Wave::Sine, 0.1f);
         Hiss(b, 0.f, 0.6f, 0.8f, 0.14f, 0.1f, 22);
     }},
    {SOUND::exploision_2, kBlast,
     [](Buffer& b) {  // a deep boom rolling on
         // Both layers last the whole clip, unlike those of the first explosion, which are over
         // after 0.6 seconds.
         Tone(b, 0.f, Length(b), 85.f, 28.f, 0.9f, Wave::Sine, 0.3f);
         Hiss(b, 0.f, Length(b), 0.9f, 0.32f, 0.035f, 23, 0.012f);
     }},
    {SOUND::exploision_3, kBlast,
     [](Buffer& b) {  // two blasts, one after the other, and falling debris
         Boom(b, 0.f, 0.5f, 0.7f, 24, 0.12f);
         // Starts while the first blast, 0.5 seconds long, still sounds. Taking 0.2 off the length
         // makes it end exactly with the clip.
         Boom(b, 0.2f, Length(b) - 0.2f, 0.8f, 25, 0.07f);
         Crackle(b, 0.25f, 0.5f, 9, 0.1f, 26);
     }},
    {SOUND::enemy_hit_1, kShort, EnemyHit<1>},
    {SOUND::enemy_hit_2, kShort, EnemyHit<2>},
    {SOUND::enemy_hit_3, kShort, EnemyHit<3>},
    {SOUND::enemy_hit_4, kShort, EnemyHit<4>},
    {SOUND::airplane_moving, kHum, [](Buffer& b) { Drone(b, 95.f, 0.35f, 14.f, 50, 0.25f); }},
    {SOUND::tank_moving, kHum, [](Buffer& b) { Drone(b, 42.f, 0.4f, 6.f, 51, 0.5f); }},
    {SOUND::sfxFirework, kBlast,
     [](Buffer& b) {
         Tone(b, 0.f, 0.35f, 800.f, 2200.f, 0.2f, Wave::Sine, 0.4f);
         // The burst begins at 0.35, the moment the rising whistle stops.
         Boom(b, 0.35f, 0.6f, 0.7f, 52, 0.3f);
         // Created inside the function with a fixed number, so the jitter of the sparks does not
         // depend on other sounds.
         Noise nz(53);
         // Fourteen sparks, 0.035 seconds apart before the jitter. Without it the last starts at
         // 0.905 and ends at 0.935, so there is a little room left before the clip ends at 1.
         for (int32_t i = 0; i < 14; ++i)
             Hiss(b, 0.45f + 0.035f * static_cast<float>(i) + 0.02f * nz.Next(), 0.03f, 0.5f, 0.01f, 0.9f, 54 + static_cast<uint32_t>(i));
     }},
});
// Stops the build when the rows and SOUND no longer match, for example after a sound was added to
// the enum alone.
static_assert(EveryValueInOrder(kEffects));

} // namespace

// Returns a new list on each call, with the clips named under the Sounds/ prefix.
std::vector<ClipEntry> EffectClips() {
    std::vector<ClipEntry> t;
    AddNamed(t, "Sounds/", kPeak, kEffects);
    return t;
}

} // namespace scenes
