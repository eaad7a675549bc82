// The synthesised effects and music sound like what they stand for: neither silence nor noise,
// never clipped, as long as their kind of event, and each one its own sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "game/foundation/TheEnumManager.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/SoundGenerator.h"

namespace {

// Each catalogue clip is synthesised once, turned into floats and measured: peak, onset, RMS and
// audible length in time, and a summed power spectrum in frequency. The tests share the list that
// Clips() builds on first use, so they can run in any order or alone. The kind table gives an
// effect its allowed length and marks which effects are checked as loops. Effects and music are
// separated by path prefix, Sounds/ or Music/, and music has no row in the table.
constexpr float kRate = static_cast<float>(engine::AudioClip::kSampleRate);

// The kind selects a length range in the duration test, and Loop also brings an effect into the
// continuity test.
enum class Kind { Click, Cue, Shot, Boom, Jingle, Loop };

// What each effect is, by the event it plays for.
const std::map<std::string, Kind>& KindOf() {
    static const std::map<std::string, Kind> kinds = {
        {"ClickNext", Kind::Click},
        {"ClickBack", Kind::Click},
        {"touch_player_pos", Kind::Click},
        {"mobing_board_single", Kind::Click},
        {"hide_pop_up", Kind::Cue},
        {"ui_show_popup", Kind::Cue},
        {"moving_board", Kind::Cue},
        {"star", Kind::Cue},
        {"coin", Kind::Cue},
        {"using_player", Kind::Cue},
        {"properties_sell", Kind::Cue},
        {"properties_level_up", Kind::Cue},
        {"lost_blood", Kind::Cue},
        {"using_skill_freeze", Kind::Cue},
        {"using_skill_x5_coin", Kind::Cue},
        {"using_skill_home_defense", Kind::Cue},
        {"using_skill_level_up", Kind::Cue},
        {"soldier_nomarl_shot", Kind::Shot},
        {"soldier_machine_shot", Kind::Shot},
        {"soldier_lazer_shot", Kind::Shot},
        {"rocket_shot", Kind::Shot},
        {"cannon_airplane_shot", Kind::Shot},
        {"enemy_hit_1", Kind::Shot},
        {"enemy_hit_2", Kind::Shot},
        {"enemy_hit_3", Kind::Shot},
        {"enemy_hit_4", Kind::Shot},
        {"canon_shot", Kind::Shot},
        {"bullet_canon_explosion", Kind::Boom},
        {"exploision_1", Kind::Boom},
        {"exploision_2", Kind::Boom},
        {"exploision_3", Kind::Boom},
        {"sfxFirework", Kind::Boom},
        {"win", Kind::Jingle},
        {"gameover", Kind::Jingle},
        {"airplane_moving", Kind::Loop},
        {"tank_moving", Kind::Loop},
    };
    return kinds;
}

struct Clip {
    std::string path;
    std::vector<float> s; // -1..1
};

// Dividing by 32767 maps the largest positive sample to exactly 1. A sample of -32768 lands just
// below -1, so its peak exceeds 1 and the loudness test rejects it.
Clip Synthesise(const scenes::ClipEntry& e) {
    Clip c{e.path, {}};
    for (int16_t v : scenes::SynthesiseClip(e.path, e.length)) c.s.push_back(static_cast<float>(v) / 32767.f);
    return c;
}

float Peak(const std::vector<float>& s) {
    float p = 0.f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// Seconds from the start to the last sample above -30 dB of the peak.
float AudibleLength(const std::vector<float>& s) {
    // -30 dB is a factor of 10^(-30/20), about 0.032, rounded here to 0.03. A silent clip has a
    // floor of 0 that no sample exceeds, so its length is 0.
    const float floor = Peak(s) * 0.03f;
    // The index is compared before it is decremented, so the body sees size - 1 down to 0 and an
    // empty clip never wraps the unsigned counter.
    for (size_t i = s.size(); i-- > 0;)
        if (std::fabs(s[i]) > floor) return static_cast<float>(i + 1) / kRate;
    return 0.f;
}

float Onset(const std::vector<float>& s) {
    const float floor = Peak(s) * 0.1f;
    for (size_t i = 0; i < s.size(); ++i)
        if (std::fabs(s[i]) > floor) return static_cast<float>(i) / kRate;
    // A clip of pure silence has no onset and reports its whole length, which the 30 ms limit then
    // treats as a late start.
    return static_cast<float>(s.size()) / kRate;
}

// Covers the half-open range from..to, and the caller must keep to within the clip. An empty range
// gives 0 instead of dividing by zero.
float Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / static_cast<double>(to - from))) : 0.f;
}

// Power per frequency averaged over Hann-windowed frames of 2048 samples (bin k is k * rate / 2048 Hz).
std::vector<double> Spectrum(const std::vector<float>& s) {
    constexpr size_t n = 2048;
    std::vector<double> power(n / 2, 0.0);
    // Frames overlap by half. A clip shorter than 2048 samples still gets one frame, padded with
    // zeros, while a longer one drops a tail that fills no frame: 5000 samples give starts 0, 1024
    // and 2048, so samples from 4096 on are not read.
    for (size_t start = 0; start + n <= std::max(s.size(), n); start += n / 2) {
        std::vector<std::complex<double>> a(n);
        for (size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / (n - 1));
            a[i] = start + i < s.size() ? s[start + i] * w : 0.0;
        }
        // Reorders the input by reversed index bits, as the passes below expect. j counts from the
        // top bit down: i = 1, 2, 3 gives j = 1024, 512, 1536. Swapping only when i < j keeps a
        // pair from being swapped back.
        for (size_t i = 1, j = 0; i < n; ++i) { // an in-place radix-2 transform
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(a[i], a[j]);
        }
        // Each pass joins neighbouring transforms of len / 2 into ones of len, doubling up to n.
        // This works only while n is a power of two.
        for (size_t len = 2; len <= n; len <<= 1) {
            const std::complex<double> step = std::polar(1.0, -2.0 * M_PI / static_cast<double>(len));
            for (size_t i = 0; i < n; i += len) {
                std::complex<double> w = 1.0;
                for (size_t k = 0; k < len / 2; ++k, w *= step) {
                    const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                }
            }
        }
        // Real input has a mirrored spectrum, so the lower half is enough. Frames are added
        // without dividing by their number, so the scale grows with clip length; Centroid and
        // Bands cancel that by dividing by the total.
        for (size_t k = 0; k < n / 2; ++k) power[k] += std::norm(a[k]);
    }
    return power;
}

// The 2048 here must stay equal to the frame size n in Spectrum, or the frequencies shift.
double BinHz(size_t k) { return static_cast<double>(k) * kRate / 2048.0; }

double Centroid(const std::vector<double>& power) {
    double sum = 0.0, weighted = 0.0;
    // Bin 0 is the constant offset, not a pitch, and at 0 Hz it would drag the mean down.
    for (size_t k = 1; k < power.size(); ++k) {
        sum += power[k];
        weighted += power[k] * BinHz(k);
    }
    return sum > 0.0 ? weighted / sum : 0.0;
}

// Share of the power in each of 16 bands, a third of an octave to an octave wide, from 40 Hz up.
std::vector<double> Bands(const std::vector<double>& power) {
    std::vector<double> bands(16, 0.0);
    double total = 0.0;
    for (size_t k = 1; k < power.size(); ++k) {
        const double octave = std::log2(BinHz(k) / 40.0);
        // Nine octaves are split into 16 bands, 9/16 of an octave each: 640 Hz is 4 octaves above
        // 40 Hz, 4 * 16 / 9 = 7.1, so band 7. The clamp gathers anything lower into band 0 and
        // anything higher into band 15.
        const auto b = static_cast<size_t>(std::clamp(octave * 16.0 / 9.0, 0.0, 15.0));
        bands[b] += power[k];
        total += power[k];
    }
    for (double& b : bands) b /= total > 0.0 ? total : 1.0;
    return bands;
}

// Loudness over the first half second in 20 ms steps, relative to the loudest step.
std::vector<double> Envelope(const std::vector<float>& s) {
    const auto step = static_cast<size_t>(0.02f * kRate);
    std::vector<double> env;
    // Steps that begin past the end count as 0, so short clips also get 25 entries and envelopes
    // can be compared index by index.
    for (size_t i = 0; i < 25; ++i)
        env.push_back(i * step < s.size() ? Rms(s, i * step, std::min(s.size(), (i + 1) * step)) : 0.0);
    const double top = *std::max_element(env.begin(), env.end());
    // Scaling to the loudest step removes overall volume, so two effects can't pass as distinct
    // merely because one is quieter.
    for (double& e : env) e /= top > 0.0 ? top : 1.0;
    return env;
}

std::vector<Clip> AllClips() {
    std::vector<Clip> clips;
    for (const scenes::ClipEntry& e : scenes::ClipCatalogue()) clips.push_back(Synthesise(e));
    return clips;
}

const std::vector<Clip>& Clips() {
    static const std::vector<Clip> clips = AllClips();
    return clips;
}

// Without a slash, find returns npos and adding 1 wraps to 0, which keeps the whole path.
std::string NameOf(const Clip& c) { return c.path.substr(c.path.find('/') + 1); }

TEST(SoundGenerator, EveryEffectAndTrackIsPresentLoudAndUnclipped) {
    // One clip per SOUND value plus two more, so the enum and the catalogue have to grow together.
    ASSERT_EQ(Clips().size(), static_cast<size_t>(TheEnumManager::Count<TheSoundManagerTypes::SOUND>) + 2);
    for (const Clip& c : Clips()) {
        ASSERT_FALSE(c.s.empty()) << c.path;
        const float peak = Peak(c.s);
        EXPECT_GT(peak, 0.25f) << c.path;
        EXPECT_LE(peak, 1.f) << c.path;
        // The limit corresponds to 16-bit values of 32735 and beyond, and a single such sample
        // fails the clip.
        const size_t railed = std::count_if(c.s.begin(), c.s.end(), [](float v) { return std::fabs(v) > 0.999f; });
        EXPECT_EQ(railed, 0u) << c.path << " is clipped";
        EXPECT_LT(Onset(c.s), 0.03f) << c.path << " starts late";
    }
}

TEST(SoundGenerator, EachEffectLastsAsLongAsItsKindOfEvent) {
    struct Range {
        float shortest, longest; // audible seconds
    };
    // Each Kind needs an entry because ranges.at throws on a missing one. A loop must be audible
    // for at least 1.9 s, which leaves little room for a gap before it repeats.
    const std::map<Kind, Range> ranges = {{Kind::Click, {0.02f, 0.15f}}, {Kind::Cue, {0.08f, 0.45f}},
                                          {Kind::Shot, {0.05f, 0.4f}},   {Kind::Boom, {0.2f, 1.f}},
                                          {Kind::Jingle, {1.5f, 2.5f}},  {Kind::Loop, {1.9f, 2.f}}};
    for (const Clip& c : Clips()) {
        if (c.path.rfind("Sounds/", 0) != 0) continue;
        auto kind = KindOf().find(NameOf(c));
        // A new effect needs a row in KindOf; the assertion stops the test before the end iterator
        // is dereferenced.
        ASSERT_NE(kind, KindOf().end()) << c.path << " has no kind in this table";
        const Range r = ranges.at(kind->second);
        const float audible = AudibleLength(c.s);
        EXPECT_GE(audible, r.shortest) << c.path;
        EXPECT_LE(audible, r.longest) << c.path;
    }
}

// Explosions, the cannon and the tank are low rumbles; the coin, the star and the click bright.
TEST(SoundGenerator, BoomsAreLowAndTheCoinIsBright) {
    const std::vector<std::string> low = {"canon_shot",   "bullet_canon_explosion", "exploision_1",
                                          "exploision_2", "exploision_3",           "tank_moving"};
    const std::vector<std::string> bright = {"coin", "star", "ClickNext"};
    for (const Clip& c : Clips()) {
        const std::string name = NameOf(c);
        const double centroid = Centroid(Spectrum(c.s));
        // Clips in neither list are not judged, so a renamed effect stays checked only if its name
        // here is changed too.
        if (std::find(low.begin(), low.end(), name) != low.end()) {
            EXPECT_LT(centroid, 900.0) << c.path;
        }
        if (std::find(bright.begin(), bright.end(), name) != bright.end()) {
            EXPECT_GT(centroid, 1500.0) << c.path;
        }
    }
}

// The engine hums and the music play in a loop: they never drop out, and the end runs into the
// start without a jump.
TEST(SoundGenerator, LoopsAreContinuousAndCloseSmoothly) {
    for (const Clip& c : Clips()) {
        const bool music = c.path.rfind("Music/", 0) == 0;
        auto kind = KindOf().find(NameOf(c));
        // Music is accepted before the table is consulted, and the end check precedes the
        // dereference, since music names have no row.
        if (!music && (kind == KindOf().end() || kind->second != Kind::Loop)) continue;
        const float overall = Rms(c.s, 0, c.s.size());
        const auto window = static_cast<size_t>((music ? 0.5f : 0.05f) * kRate);
        // Music may breathe at its ends, where the loop point's short fades lie.
        const size_t margin = music ? window : 0;
        // The sizes are unsigned, so a music clip must be longer than its margin. A remainder
        // shorter than one window is not measured.
        for (size_t i = margin; i + window <= c.s.size() - margin; i += window)
            ASSERT_GT(Rms(c.s, i, i + window), overall * 0.25f)
                << c.path << " drops out at " << static_cast<float>(i) / kRate << " s";
        float typical = 0.f;
        for (size_t i = 1; i < c.s.size(); ++i) typical += std::fabs(c.s[i] - c.s[i - 1]);
        // The jump across the wrap is judged against the clip's own mean step between neighbouring
        // samples: a mean of 0.01 allows 0.04 + 0.001 = 0.041. The small constant leaves some room
        // for very smooth clips.
        typical /= static_cast<float>(c.s.size() - 1);
        EXPECT_LE(std::fabs(c.s.front() - c.s.back()), 4.f * typical + 1e-3f) << c.path << " jumps where it wraps";
    }
}

// No two effects are the same sound: their spectra or their envelopes tell them apart.
TEST(SoundGenerator, EffectsArePairwiseDistinct) {
    struct Print {
        std::string name;
        std::vector<double> bands, envelope;
    };
    std::vector<Print> prints;
    for (const Clip& c : Clips())
        if (c.path.rfind("Sounds/", 0) == 0) prints.push_back({NameOf(c), Bands(Spectrum(c.s)), Envelope(c.s)});
    for (size_t a = 0; a < prints.size(); ++a)
        for (size_t b = a + 1; b < prints.size(); ++b) {
            double spectral = 0.0, temporal = 0.0;
            for (size_t k = 0; k < prints[a].bands.size(); ++k)
                spectral += std::fabs(prints[a].bands[k] - prints[b].bands[k]);
            for (size_t k = 0; k < prints[a].envelope.size(); ++k)
                temporal += std::fabs(prints[a].envelope[k] - prints[b].envelope[k]);
            temporal /= static_cast<double>(prints[a].envelope.size());
            // The band shares differ by a sum from 0 to 2, the envelopes by a mean from 0 to 1.
            // Moving 5% of the power to another band adds 0.10, so the envelopes must then differ
            // by more than 0.05 on average.
            EXPECT_GT(spectral + temporal, 0.15) << prints[a].name << " and " << prints[b].name << " sound alike";
        }
}

} // namespace
