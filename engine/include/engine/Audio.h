// Sound clips and the device that plays them.
//
// Audio sources (AudioSource.h) keep their own play state and tell the device what to play;
// the device only makes it audible (the SDL mixer) or records it (the headless device), so
// the game behaves the same with either. Device calls are made on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int32_t kSampleRate = 44100;

    std::string name;             // the resource path, e.g. "Sounds/ClickNext"
    float length = 0.f;           // seconds
    std::vector<int16_t> samples; // mono PCM at kSampleRate; may be empty (silent)
    bool placeholder = false;     // stands in for a clip that was never registered
};

using AudioSourceId = uint32_t;

// How a clip is started. A muted clip keeps its volume, so unmuting brings it back at once.
struct PlayOptions {
    float volume = 1.f; // 0..1
    bool mute = false;
    bool loop = false; // one-shots never loop
};

// What an audio source asks of the sound system. Volumes are 0..1; a muted source keeps its
// volume. Muting or changing the volume of a source applies to its one-shots still sounding.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Starts `clip` on the source's channel, replacing what the channel played.
    virtual void Play(AudioSourceId source, const AudioClip& clip, const PlayOptions& play) = 0;
    // Stops the channel and the source's one-shots.
    virtual void Stop(AudioSourceId source) = 0;
    // Plays `clip` once on top of whatever the source already plays.
    virtual void PlayOneShot(AudioSourceId source, const AudioClip& clip, const PlayOptions& play) = 0;
    virtual void SetMute(AudioSourceId source, bool mute) = 0;
    virtual void SetVolume(AudioSourceId source, float volume) = 0;
    // The source is gone for good.
    virtual void Release(AudioSourceId source) = 0;
    // Once per frame, after everything else (seconds of real time).
    virtual void Update(float unscaledDelta) = 0;
    // Runtime::Reset: forget every source and everything recorded.
    virtual void Reset() = 0;
};

class Audio {
public:
    // The device stays owned by the caller; null restores the silent device. Set it before
    // sources start playing: a new device does not hear about clips already playing.
    static void SetDevice(IAudioDevice* device);
    static IAudioDevice& device();
};

} // namespace engine
