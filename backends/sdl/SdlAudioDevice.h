// The sound device of the window: plays the engine's clips through SDL_mixer.
//
// Each clip becomes a mixer chunk on first use (an in-memory WAV of its samples). A source's
// own clip and its one-shots play on mixer channels remembered per source, so stopping,
// muting or changing the volume of a source reaches every sound it started. A looping clip
// under "Music/" streams as the mixer's music instead (the background track), straight from the
// clip's samples; a track asked for before its samples are synthesised starts once they are
// there (Update). The stream reads the clip's samples in place, so a track is not registered
// again while it plays. Without a sound
// card the device falls back to SDL's dummy driver; when even that fails it stays silent and
// every call does nothing.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace sdl {

class SdlAudioDevice final : public engine::IAudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the mixer (falling back to the dummy driver); false when the device stays silent.
    bool Open();
    bool open() const { return m_open; }
    // The driver that plays, e.g. "pulseaudio" or "dummy"; empty while silent.
    const std::string& driver() const { return m_driver; }

    void Play(engine::AudioSourceId source, const engine::AudioClip& clip, const engine::PlayOptions& play) override;
    void Stop(engine::AudioSourceId source) override;
    void PlayOneShot(engine::AudioSourceId source, const engine::AudioClip& clip,
                     const engine::PlayOptions& play) override;
    void SetMute(engine::AudioSourceId source, bool mute) override;
    void SetVolume(engine::AudioSourceId source, float volume) override;
    void Release(engine::AudioSourceId source) override;
    void Update(float unscaledDelta) override;
    void Reset() override;

    // Mixer channels now sounding for the source (its clip and its one-shots).
    int32_t SoundingChannels(engine::AudioSourceId source) const;
    // The source whose clip streams as music, or 0.
    engine::AudioSourceId musicSource() const { return m_musicSource; }
    // How many times the mixer started the clip named `clipName` (e.g. "Sounds/coin"), as a
    // sound or as the music, since the device was made.
    int32_t TimesPlayed(const std::string& clipName) const;

    // A RIFF/WAVE file image of mono 16-bit samples.
    static std::vector<uint8_t> WavImage(const std::vector<int16_t>& samples, int32_t sampleRate);

private:
    struct SourceState {
        float volume = 1.f;
        bool mute = false;
    };
    struct ChannelUse {
        engine::AudioSourceId source = 0;
        float scale = 1.f; // one-shot volume relative to its source's volume
        bool own = false;  // the source's own clip rather than a one-shot
    };
    struct Cached {
        Mix_Chunk* chunk = nullptr;
        const int16_t* data = nullptr; // the samples the chunk was built from
        size_t count = 0;
        int32_t played = 0; // times the mixer started the clip, as a sound or as the music
    };

    // The clip's record with its chunk made; null when it has no samples.
    Cached* ChunkOf(const engine::AudioClip& clip);
    void ApplyVolume(int32_t channel);
    void StartMusic(engine::AudioSourceId source, const engine::AudioClip& clip);
    void StopMusic();
    void PlayOn(engine::AudioSourceId source, const engine::AudioClip& clip, int32_t loops, float scale, bool own);
    void FreeAll();

    bool m_open = false;
    std::string m_driver;
    std::unordered_map<engine::AudioSourceId, SourceState> m_sources;
    std::vector<ChannelUse> m_channels;
    std::unordered_map<const engine::AudioClip*, Cached> m_chunks;
    Mix_Music* m_music = nullptr;
    engine::AudioSourceId m_musicSource = 0;
    const engine::AudioClip* m_musicClip = nullptr; // the track the stream reads from (or waits for)
    const int16_t* m_musicData = nullptr;           // the samples it streams
};

} // namespace sdl
