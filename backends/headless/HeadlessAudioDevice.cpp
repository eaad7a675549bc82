/*
 * Records what the engine asks of its sound device and answers questions about it. Counts per clip
 * name grow until Reset, while a channel per source holds what that source was last given. Whether
 * a clip still plays is not stored but worked out from the engine's clock when asked. A channel
 * points at the caller's clip, which must therefore stay alive until the source is stopped,
 * released or given another clip, or the device is reset.
 */
#include "headless/HeadlessAudioDevice.h"

#include "engine/Runtime.h"

namespace headless {

using engine::AudioClip;
using engine::AudioSourceId;

namespace {
bool Audible(bool mute, float volume) { return !mute && volume > 0.f; }
// The engine's real-time clock, so the device agrees with AudioSource::isPlaying.
double Now() { return engine::Runtime::Current().unscaledTime; }
} // namespace

// Unhooks the device only if it is the installed one, so a device set later stays in place.
HeadlessAudioDevice::~HeadlessAudioDevice() {
    if (&engine::Audio::device() == this) engine::Audio::SetDevice(nullptr);
}

HeadlessAudioDevice::Counts& HeadlessAudioDevice::CountsOf(const std::string& clip) {
    auto it = m_counts.find(clip);
    if (it == m_counts.end()) it = m_counts.emplace(clip, Counts{}).first;
    return it->second;
}

// Finds without inserting, so asking about a clip that was never started leaves no entry; the
// getters turn the null into 0.
const HeadlessAudioDevice::Counts* HeadlessAudioDevice::FindCounts(std::string_view clip) const {
    auto it = m_counts.find(clip);
    return it == m_counts.end() ? nullptr : &it->second;
}

// A clip of 2 seconds started at 10.0 sounds at 11.9 and no longer at 12.0; a loop sounds until
// its clip is cleared.
bool HeadlessAudioDevice::Sounding(const Channel& c) const {
    return c.clip && (c.loop || Now() - c.startedAt < c.clip->length);
}

void HeadlessAudioDevice::Play(AudioSourceId source, const AudioClip& clip, const engine::PlayOptions& play) {
    Channel& ch = ChannelOf(source);
    ch.clip = &clip;
    ch.loop = play.loop;
    ch.startedAt = Now();
    ch.volume = play.volume;
    ch.mute = play.mute;
    Counts& n = CountsOf(clip.name);
    ++n.plays;
    // Judged once, at the start: a later SetMute or SetVolume does not change the counts.
    if (Audible(play.mute, play.volume)) ++n.audiblePlays;
}

void HeadlessAudioDevice::Stop(AudioSourceId source) {
    auto it = m_channels.find(source);
    // Only the clip is cleared, so Muted and Volume still report the source's last settings.
    if (it != m_channels.end()) it->second.clip = nullptr;
}

// Touches no channel, so a one-shot shows in the counts but not in PlayingClip or LoopingCount.
void HeadlessAudioDevice::PlayOneShot(AudioSourceId source, const AudioClip& clip, const engine::PlayOptions& play) {
    (void)source;
    Counts& n = CountsOf(clip.name);
    ++n.oneShots;
    ++m_totalOneShots;
    if (Audible(play.mute, play.volume)) ++n.audibleOneShots;
}

// Makes the channel if the source has none, so a setting given before the first Play can be read
// back; Play then overwrites it with its own options.
void HeadlessAudioDevice::SetMute(AudioSourceId source, bool mute) { ChannelOf(source).mute = mute; }

void HeadlessAudioDevice::SetVolume(AudioSourceId source, float volume) { ChannelOf(source).volume = volume; }

void HeadlessAudioDevice::Release(AudioSourceId source) { m_channels.erase(source); }

// Nothing to mix; a clip that ran out is noticed when asked about (Sounding).
void HeadlessAudioDevice::Update(float /*unscaledDelta*/) {}

void HeadlessAudioDevice::Reset() {
    m_counts.clear();
    m_channels.clear();
    m_totalOneShots = 0;
}

int32_t HeadlessAudioDevice::PlayCount(std::string_view clip) const {
    const Counts* n = FindCounts(clip);
    return n ? n->plays : 0;
}

int32_t HeadlessAudioDevice::AudiblePlayCount(std::string_view clip) const {
    const Counts* n = FindCounts(clip);
    return n ? n->audiblePlays : 0;
}

int32_t HeadlessAudioDevice::OneShotCount(std::string_view clip) const {
    const Counts* n = FindCounts(clip);
    return n ? n->oneShots : 0;
}

int32_t HeadlessAudioDevice::AudibleOneShotCount(std::string_view clip) const {
    const Counts* n = FindCounts(clip);
    return n ? n->audibleOneShots : 0;
}

// The view points into the clip's own name and is valid only as long as that is.
std::string_view HeadlessAudioDevice::PlayingClip(AudioSourceId source) const {
    auto it = m_channels.find(source);
    if (it == m_channels.end() || !Sounding(it->second)) return {};
    return it->second.clip->name;
}

// Loops do not run out, so the clock is not consulted; muted ones count too.
int32_t HeadlessAudioDevice::LoopingCount(std::string_view clip) const {
    int32_t n = 0;
    for (const auto& [id, ch] : m_channels)
        if (ch.clip && ch.loop && ch.clip->name == clip) ++n;
    return n;
}

bool HeadlessAudioDevice::Muted(AudioSourceId source) const {
    auto it = m_channels.find(source);
    return it != m_channels.end() && it->second.mute;
}

float HeadlessAudioDevice::Volume(AudioSourceId source) const {
    auto it = m_channels.find(source);
    return it == m_channels.end() ? 1.f : it->second.volume;
}

HeadlessAudioDevice& AudioDevice() {
    static HeadlessAudioDevice device;
    return device;
}

} // namespace headless
