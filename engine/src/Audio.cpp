/*
 * Routes sound to a replaceable device, with a silent one standing in so that callers never need a
 * null check. EndFrame passes the device unscaled time, so a changed time scale does not affect
 * it.
 */
#include "engine/Audio.h"

#include "SystemHooks.h"
#include "engine/Runtime.h"

namespace engine {

namespace {

class SilentDevice final : public IAudioDevice {
public:
    void Play(AudioSourceId, const AudioClip&, const PlayOptions&) override {}
    void Stop(AudioSourceId) override {}
    void PlayOneShot(AudioSourceId, const AudioClip&, const PlayOptions&) override {}
    void SetMute(AudioSourceId, bool) override {}
    void SetVolume(AudioSourceId, float) override {}
    void Release(AudioSourceId) override {}
    void Update(float) override {}
    void Reset() override {}
};

SilentDevice g_silent;
IAudioDevice* g_device = &g_silent;

} // namespace

// The device is borrowed, so whoever sets it must set another, or null, before destroying it.
void Audio::SetDevice(IAudioDevice* device) { g_device = device ? device : &g_silent; }

IAudioDevice& Audio::device() { return *g_device; }

namespace audio_system {
void EndFrame() { g_device->Update(Runtime::Current().unscaledDeltaTime); }
void Reset() { g_device->Reset(); }
} // namespace audio_system

} // namespace engine
