// The sound device of tests, bots and benchmarks: plays nothing, remembers what was asked.
//
// Plays and one-shots are counted per clip name; "audible" counts only those started on an
// unmuted source at a volume above 0. A source plays its clip from Play until Stop (or until
// the clip's length has passed in real time, for a clip that does not loop).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Audio.h"

namespace headless {

class HeadlessAudioDevice final : public engine::IAudioDevice {
public:
    ~HeadlessAudioDevice() override;

    void Play(engine::AudioSourceId source, const engine::AudioClip& clip, const engine::PlayOptions& play) override;
    void Stop(engine::AudioSourceId source) override;
    void PlayOneShot(engine::AudioSourceId source, const engine::AudioClip& clip,
                     const engine::PlayOptions& play) override;
    void SetMute(engine::AudioSourceId source, bool mute) override;
    void SetVolume(engine::AudioSourceId source, float volume) override;
    void Release(engine::AudioSourceId source) override;
    void Update(float unscaledDelta) override;
    void Reset() override;

    int32_t PlayCount(std::string_view clip) const;
    int32_t AudiblePlayCount(std::string_view clip) const;
    int32_t OneShotCount(std::string_view clip) const;
    int32_t AudibleOneShotCount(std::string_view clip) const;
    int32_t TotalOneShots() const { return m_totalOneShots; }

    // The clip the source plays now, or empty.
    std::string_view PlayingClip(engine::AudioSourceId source) const;
    bool IsPlaying(engine::AudioSourceId source) const { return !PlayingClip(source).empty(); }
    // Sources now looping `clip`.
    int32_t LoopingCount(std::string_view clip) const;
    // Last mute flag and volume the source was given (false and 1 for an unknown source).
    bool Muted(engine::AudioSourceId source) const;
    float Volume(engine::AudioSourceId source) const;

private:
    struct Counts {
        int32_t plays = 0, audiblePlays = 0, oneShots = 0, audibleOneShots = 0;
    };
    struct Channel {
        const engine::AudioClip* clip = nullptr;
        bool loop = false;
        double startedAt = 0.0;
        bool mute = false;
        float volume = 1.f;
    };

    Counts& CountsOf(const std::string& clip);
    const Counts* FindCounts(std::string_view clip) const;
    Channel& ChannelOf(engine::AudioSourceId source) { return m_channels[source]; }
    bool Sounding(const Channel& c) const;

    std::map<std::string, Counts, std::less<>> m_counts;
    std::unordered_map<engine::AudioSourceId, Channel> m_channels;
    int32_t m_totalOneShots = 0;
};

// The process's headless device (the one Install() sets).
HeadlessAudioDevice& AudioDevice();

} // namespace headless
