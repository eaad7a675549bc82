/*
 * Turns the engine's sound calls into SDL_mixer calls along two paths. Ordinary clips and
 * one-shots go through PlayOn, which takes a cached chunk from ChunkOf, starts it on a free
 * channel and notes the source in m_channels. Looping music goes through StartMusic, which hands
 * the mixer a read-only stream made by OpenTrack. Volume and mute are kept in m_sources even while
 * the mixer is closed. Entries in m_channels outlive their sounds, so lookups by source pair them
 * with Mix_Playing.
 */
#include "sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

namespace sdl {

using engine::AudioClip;
using engine::AudioSourceId;

namespace {

// Both the mixer's channel count and the length of m_channels, so a channel number is also its
// index there.
constexpr int32_t kChannels = 32;
// Headroom for many overlapping one-shots, which otherwise clip.
constexpr float kMasterGain = 0.7f;

// Least significant byte first, as WAV wants on every host: 0x01020304 goes out as 04 03 02 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A failed open gives the audio subsystem back, so that the second attempt in Open initialises it
// anew and picks up the driver hint.
bool TryOpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(engine::AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

// Clamps, applies the headroom and rounds to the mixer's 0 to 128 scale: 1.0 gives 89.6, so 90,
// and 0.5 gives 44.8, so 45.
int32_t MixVolume(float v) {
    return static_cast<int32_t>(std::clamp(v, 0.f, 1.f) * kMasterGain * MIX_MAX_VOLUME + 0.5f);
}

// A WAV file image read in place: its header, then the clip's own samples (little-endian 16-bit
// on every host), so a long track streams without a copy of it.
struct TrackStream {
    std::vector<uint8_t> header;
    const int16_t* samples;
    Sint64 size, pos = 0;
};

TrackStream& StreamOf(SDL_RWops* rw) { return *static_cast<TrackStream*>(rw->hidden.unknown.data1); }

Sint64 StreamSize(SDL_RWops* rw) { return StreamOf(rw).size; }

// A target outside the image is clamped rather than refused: from position 4, an offset of -10
// lands on 0.
Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    TrackStream& s = StreamOf(rw);
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? s.pos : s.size;
    s.pos = std::clamp<Sint64>(base + offset, 0, s.size);
    return s.pos;
}

size_t StreamRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    TrackStream& s = StreamOf(rw);
    if (size == 0) return 0;
    // Only whole items are read, as the result counts items: with size 4, count 16 and 50 bytes
    // left, n is 48 and 12 is returned.
    const Sint64 n = std::min<Sint64>(static_cast<Sint64>(size * count), s.size - s.pos) / static_cast<Sint64>(size) *
                     static_cast<Sint64>(size);
    auto* dst = static_cast<uint8_t*>(out);
    const auto head = static_cast<Sint64>(s.header.size());
    for (Sint64 i = 0; i < n; ++i) {
        const Sint64 at = s.pos + i;
        if (at < head) {
            dst[i] = s.header[static_cast<size_t>(at)];
        } else {
            // Two stream bytes make one sample, low byte first: byte 44 is the low half of sample
            // 0, byte 47 the high half of sample 1.
            const auto v = static_cast<uint16_t>(s.samples[(at - head) / 2]);
            dst[i] = static_cast<uint8_t>((at - head) % 2 ? v >> 8 : v);
        }
    }
    s.pos += n;
    return static_cast<size_t>(n) / size;
}

size_t StreamWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

// The stream owns its TrackStream but not the samples, so the clip's vector is left alone. The
// state goes first because it is reached through rw.
int StreamClose(SDL_RWops* rw) {
    delete &StreamOf(rw);
    SDL_FreeRW(rw);
    return 0;
}

// Takes the header of an empty WAV and patches in the real sizes: 3 samples are 6 bytes of data, a
// RIFF size of 42 and a stream of 50 bytes. The samples must neither move nor be freed while the
// stream is open.
SDL_RWops* OpenTrack(const std::vector<int16_t>& samples) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    std::vector<uint8_t> header = SdlAudioDevice::WavImage({}, AudioClip::kSampleRate);
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    for (int i = 0; i < 4; ++i) { // the sizes of the RIFF chunk and of the data
        header[4 + i] = static_cast<uint8_t>((36 + bytes) >> (8 * i));
        header[40 + i] = static_cast<uint8_t>(bytes >> (8 * i));
    }
    rw->hidden.unknown.data1 = new TrackStream{std::move(header), samples.data(), 44 + static_cast<Sint64>(bytes)};
    rw->size = StreamSize;
    rw->seek = StreamSeek;
    rw->read = StreamRead;
    rw->write = StreamWrite;
    rw->close = StreamClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    return rw;
}

} // namespace

// OpenTrack relies on this layout: a 44-byte header with sizes at offsets 4 and 40. Change both
// together.
std::vector<uint8_t> SdlAudioDevice::WavImage(const std::vector<int16_t>& samples, int32_t sampleRate) {
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + bytes);
    for (char c : {'R', 'I', 'F', 'F'}) out.push_back(static_cast<uint8_t>(c));
    // The RIFF size leaves out its own first 8 bytes, hence 36 rather than 44.
    Put32(out, 36 + bytes);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) out.push_back(static_cast<uint8_t>(c));
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per sample frame and bits per sample, for one 16-bit channel.
    Put32(out, static_cast<uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    for (char c : {'d', 'a', 't', 'a'}) out.push_back(static_cast<uint8_t>(c));
    Put32(out, bytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

SdlAudioDevice::SdlAudioDevice() : m_channels(kChannels) {}

// The engine lets go of the device first, if this one is still installed. Chunks and music are
// freed while the mixer is open, before it and the subsystem close.
SdlAudioDevice::~SdlAudioDevice() {
    if (&engine::Audio::device() == this) engine::Audio::SetDevice(nullptr);
    FreeAll();
    if (m_open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioDevice::Open() {
    if (m_open) return true;
    std::string firstError;
    if (!TryOpenMixer()) {
        firstError = SDL_GetError();
        // No sound card: the dummy driver keeps the mixer (and its timing) working. The hint
        // needs override priority to win over an SDL_AUDIODRIVER in the environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!TryOpenMixer()) {
            engine::Log::Info("sound: no audio device (" + firstError + "); playing silent");
            return false;
        }
    }
    m_open = true;
    const char* name = SDL_GetCurrentAudioDriver();
    m_driver = name ? name : "";
    Mix_AllocateChannels(kChannels);
    return true;
}

// A chunk is reused while the clip's sample address and count both match. The record may exist
// without a chunk, since StartMusic also counts plays here. After a failed load the chunk stays
// null and the next play tries again.
SdlAudioDevice::Cached* SdlAudioDevice::ChunkOf(const AudioClip& clip) {
    if (clip.samples.empty()) return nullptr;
    Cached& c = m_chunks[&clip];
    if (c.chunk && c.data == clip.samples.data() && c.count == clip.samples.size()) return &c;
    if (c.chunk) Mix_FreeChunk(c.chunk); // the clip was registered again with new samples
    const std::vector<uint8_t> wav = WavImage(clip.samples, AudioClip::kSampleRate);
    c.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    c.data = clip.samples.data();
    c.count = clip.samples.size();
    if (!c.chunk) engine::Log::Error("sound: cannot load \"" + clip.name + "\": " + SDL_GetError());
    return &c;
}

// Combines the source's volume with the sound's own scale: 0.5 and 0.5 give 0.25, mixer volume 22.
// A source without state counts as unmuted at full volume.
void SdlAudioDevice::ApplyVolume(int32_t channel) {
    const ChannelUse& use = m_channels[static_cast<size_t>(channel)];
    auto it = m_sources.find(use.source);
    const SourceState s = it == m_sources.end() ? SourceState{} : it->second;
    Mix_Volume(channel, s.mute ? 0 : MixVolume(s.volume * use.scale));
}

void SdlAudioDevice::PlayOn(AudioSourceId source, const AudioClip& clip, int32_t loops, float scale, bool own) {
    Cached* cached = ChunkOf(clip);
    if (!cached || !cached->chunk) return;
    const int32_t ch = Mix_PlayChannel(-1, cached->chunk, loops);
    if (ch < 0 || ch >= kChannels) return; // every channel busy: the sound is dropped
    // Replaces whatever the channel's last sound left here; ApplyVolume reads this entry, so it
    // must be set first.
    m_channels[static_cast<size_t>(ch)] = {source, scale, own};
    ApplyVolume(ch);
    ++cached->played;
}

// There is one music stream, so any earlier track stops, whichever source began it.
void SdlAudioDevice::StartMusic(AudioSourceId source, const AudioClip& clip) {
    StopMusic();
    m_musicSource = source;
    m_musicClip = &clip;
    if (clip.samples.empty()) return; // not synthesised yet: Update starts it
    m_musicData = clip.samples.data();
    // The final 1 hands the stream to the mixer, which closes it when the music is freed.
    m_music = Mix_LoadMUS_RW(OpenTrack(clip.samples), 1);
    if (!m_music) {
        engine::Log::Error("sound: cannot stream \"" + clip.name + "\": " + SDL_GetError());
        // Without a clip, Update has nothing to start, so a failed track is not tried again until
        // the next Play.
        m_musicClip = nullptr;
        return;
    }
    const SourceState& s = m_sources[source];
    Mix_VolumeMusic(s.mute ? 0 : MixVolume(s.volume));
    if (Mix_PlayMusic(m_music, -1) == 0) ++m_chunks[&clip].played;
}

void SdlAudioDevice::StopMusic() {
    if (m_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(m_music);
        m_music = nullptr;
    }
    m_musicSource = 0;
    m_musicClip = nullptr;
    m_musicData = nullptr;
}

void SdlAudioDevice::Play(AudioSourceId source, const AudioClip& clip, const engine::PlayOptions& play) {
    m_sources[source] = {play.volume, play.mute};
    if (!m_open) return;
    // Only the source's own clip is cut off; its one-shots play on.
    for (int32_t ch = 0; ch < kChannels; ++ch) {
        const ChannelUse& use = m_channels[static_cast<size_t>(ch)];
        if (use.own && use.source == source && Mix_Playing(ch)) Mix_HaltChannel(ch);
    }
    if (play.loop && clip.name.rfind("Music/", 0) == 0) {
        StartMusic(source, clip);
        return;
    }
    if (m_musicSource == source) StopMusic();
    PlayOn(source, clip, play.loop ? -1 : 0, 1.f, true);
}

void SdlAudioDevice::Stop(AudioSourceId source) {
    if (!m_open) return;
    for (int32_t ch = 0; ch < kChannels; ++ch)
        if (m_channels[static_cast<size_t>(ch)].source == source && Mix_Playing(ch)) Mix_HaltChannel(ch);
    if (m_musicSource == source) StopMusic();
}

// The division recovers the one-shot's scale: source volume 0.5 and a passed volume of 0.4 give
// 0.8, so raising the source to 1 later plays it at 0.8. At source volume 0 nothing can be
// recovered, and any positive volume counts as scale 1.
void SdlAudioDevice::PlayOneShot(AudioSourceId source, const AudioClip& clip, const engine::PlayOptions& play) {
    SourceState& s = m_sources[source];
    s.mute = play.mute;
    const float volume = play.volume;
    if (!m_open) return;
    // The engine passes the source's volume times the one-shot's scale; keep the scale so a
    // later volume change of the source applies to this sound too.
    const float scale = s.volume > 0.f ? volume / s.volume : (volume > 0.f ? 1.f : 0.f);
    PlayOn(source, clip, 0, scale, false);
}

void SdlAudioDevice::SetMute(AudioSourceId source, bool mute) {
    m_sources[source].mute = mute;
    // Passing the unchanged volume reapplies the mute to channels and music; unmuting thus brings
    // the old volume back.
    SetVolume(source, m_sources[source].volume);
}

void SdlAudioDevice::SetVolume(AudioSourceId source, float volume) {
    SourceState& s = m_sources[source];
    s.volume = volume;
    if (!m_open) return;
    for (int32_t ch = 0; ch < kChannels; ++ch)
        if (m_channels[static_cast<size_t>(ch)].source == source && Mix_Playing(ch)) ApplyVolume(ch);
    if (m_musicSource == source) Mix_VolumeMusic(s.mute ? 0 : MixVolume(s.volume));
}

void SdlAudioDevice::Release(AudioSourceId source) {
    Stop(source);
    // An id used again after this starts from the default volume and mute.
    m_sources.erase(source);
}

// The mixer plays on its own thread; only a track that got its samples (or new ones) is started.
void SdlAudioDevice::Update(float /*unscaledDelta*/) {
    if (!m_open || !m_musicClip || m_musicClip->samples.empty() || m_musicClip->samples.data() == m_musicData) return;
    // StopMusic clears both members inside this call; that is harmless, as the id is passed by
    // value and the reference is to the clip itself.
    StartMusic(m_musicSource, *m_musicClip);
}

// Chunks and play counts survive, so clips need not be loaded again.
void SdlAudioDevice::Reset() {
    if (m_open) {
        Mix_HaltChannel(-1);
        StopMusic();
    }
    m_sources.clear();
    std::fill(m_channels.begin(), m_channels.end(), ChannelUse{});
}

int32_t SdlAudioDevice::TimesPlayed(const std::string& clipName) const {
    int32_t n = 0;
    // Records are keyed by clip address and the name is read through it, so clips must outlive
    // their records. Clips sharing a name are added up.
    for (const auto& [clip, cached] : m_chunks)
        if (clip->name == clipName) n += cached.played;
    return n;
}

// Streaming music takes no mixer channel and is not counted.
int32_t SdlAudioDevice::SoundingChannels(AudioSourceId source) const {
    if (!m_open) return 0;
    int32_t n = 0;
    for (int32_t ch = 0; ch < kChannels; ++ch)
        if (m_channels[static_cast<size_t>(ch)].source == source && Mix_Playing(ch)) ++n;
    return n;
}

// Sounds are halted before their chunks are freed. Clearing the map also drops the play counts.
void SdlAudioDevice::FreeAll() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    StopMusic();
    for (auto& [clip, c] : m_chunks)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    m_chunks.clear();
}

} // namespace sdl
