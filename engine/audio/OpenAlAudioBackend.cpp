/*
 * Turns channel calls into OpenAL sources and buffers, on an output device or on a loopback device
 * that mixes on request. A play call finds the channel, makes the context current, fetches or
 * uploads the clip's buffer, takes a source, sets gain and pitch, and starts it. Advance has to
 * run regularly: it returns finished one-shots to the pool and frees the buffers of dead clips.
 * Zero stands for no source or no buffer throughout.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// One-shots beyond this many sounding at once are dropped rather than starving the device.
constexpr int MAX_SOURCES = 128;
// OpenAL refuses a pitch of 0 or below.
constexpr float MIN_AL_PITCH = 0.01f;

// Mute wins over volume but leaves the stored volume intact. Volume 0.5 with a one-shot scale of
// 0.5 gives 0.25; the main voice passes a scale of 1.
float Gain(const ChannelSettings& settings, float scale) {
    return settings.mute ? 0.0f : settings.volume * scale;
}

}  // namespace

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Create(std::string* reason) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (reason) *reason = "no audio output device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context that exists but cannot be made current is a failure too. The cleanup destroys the
    // context before closing the device it belongs to.
    if (!context || !alcMakeContextCurrent(context)) {
        if (reason) *reason = "the audio device gives no OpenAL context";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlAudioBackend>(Key{}, device, context, false);
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::CreateLoopback(int frequency,
                                                                       std::string* reason) {
    auto fail = [reason](const char* why) {
        if (reason) *reason = why;
        return nullptr;
    };
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        return fail("this OpenAL has no loopback devices");
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return fail("this OpenAL has no loopback devices");
    ALCdevice* device = open(nullptr);
    if (!device) return fail("no loopback device");
    // Key and value pairs, ended by 0. RenderLoopback sizes its output for this stereo 16-bit
    // layout, so the two must change together.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return fail("the loopback device gives no context");
    }
    return std::make_unique<OpenAlAudioBackend>(Key{}, device, context, true);
}

OpenAlAudioBackend::OpenAlAudioBackend(Key, ALCdevice* device, ALCcontext* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback) {}

bool OpenAlAudioBackend::RenderLoopback(int frames, std::vector<std::int16_t>& out) {
    if (!loopback_ || frames <= 0) return false;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
    if (!render) return false;
    MakeCurrent();
    // A frame is a left and a right sample: 512 frames need 1024 values, while the render call
    // counts in frames.
    out.resize(static_cast<std::size_t>(frames) * 2);
    render(device_, out.data(), frames);
    return true;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source. The context must stay current until both are gone.
    MakeCurrent();
    for (auto& [id, channel] : channels_) {
        if (channel.main) alDeleteSources(1, &channel.main);
        for (OneShot& shot : channel.oneShots)
            alDeleteSources(1, &shot.source);
    }
    for (unsigned source : freeSources_)
        alDeleteSources(1, &source);
    for (auto& [id, buffer] : buffers_)
        alDeleteBuffers(1, &buffer.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// AL calls act on whichever context is current, so the public methods call this before they touch
// sources or buffers.
void OpenAlAudioBackend::MakeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

unsigned OpenAlAudioBackend::NewSource() {
    // A pooled source keeps the 2D setup made below, since ReleaseSource leaves it alone. Its gain
    // and pitch may be left over from the last use, so callers set both before playing.
    if (!freeSources_.empty()) {
        const unsigned source = freeSources_.back();
        freeSources_.pop_back();
        return source;
    }
    ALuint source = 0;
    if (liveSources_ < MAX_SOURCES) {
        // Clears any older error, so the check after alGenSources sees that call's own result.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) source = 0;
    }
    if (!source) {
        if (!reportedNoSources_) {
            reportedNoSources_ = true;
            LogWarning("Audio: every voice is busy; sounds beyond %d at once are dropped",
                       liveSources_);
        }
        return 0;
    }
    // Counts sources generated, pooled ones included, and does not fall on release. With 128
    // generated and the pool empty, the next request gets 0.
    ++liveSources_;
    // Interface and effect sounds: no position, no distance fall-off.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return source;
}

void OpenAlAudioBackend::ReleaseSource(unsigned source) {
    if (!source) return;
    // The stop comes first because a playing source cannot change its buffer. Detaching lets the
    // buffer be deleted later, and looping is cleared because this may have been a looping main
    // voice.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    freeSources_.push_back(source);
}

// Uploads a clip on first use and then returns the buffer cached under its id. The cache holds the
// clip weakly, so it does not keep it alive. A refused upload erases its entry, and the next play
// tries again.
unsigned OpenAlAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    Buffer& entry = buffers_[clip->Id()];
    if (entry.buffer) return entry.buffer;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip->Samples();
    alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                 clip->Frequency());
    if (alGetError() != AL_NO_ERROR) {
        LogError("Audio: the device refuses clip %s", clip->Name().c_str());
        if (buffer) alDeleteBuffers(1, &buffer);
        buffers_.erase(clip->Id());
        return 0;
    }
    entry.clip = clip;
    entry.buffer = buffer;
    return buffer;
}

AudioChannel OpenAlAudioBackend::OpenChannel(const std::string& name) {
    const AudioChannel id = nextChannel_++;
    channels_[id].name = name;
    return id;
}

void OpenAlAudioBackend::CloseChannel(AudioChannel id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    MakeCurrent();
    ReleaseSource(it->second.main);
    for (OneShot& shot : it->second.oneShots)
        ReleaseSource(shot.source);
    channels_.erase(it);
}

// With no main source yet, the settings just wait in the channel until Play applies them.
void OpenAlAudioBackend::ApplySettings(const Channel& channel) const {
    const float pitch = std::max(channel.settings.pitch, MIN_AL_PITCH);
    if (channel.main) {
        alSourcef(channel.main, AL_GAIN, Gain(channel.settings, 1.0f));
        alSourcef(channel.main, AL_PITCH, pitch);
        alSourcei(channel.main, AL_LOOPING, channel.settings.loop ? AL_TRUE : AL_FALSE);
    }
    for (const OneShot& shot : channel.oneShots) {
        alSourcef(shot.source, AL_GAIN, Gain(channel.settings, shot.volumeScale));
        alSourcef(shot.source, AL_PITCH, pitch);
    }
}

void OpenAlAudioBackend::Configure(AudioChannel id, const ChannelSettings& settings) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    MakeCurrent();
    it->second.settings = settings;
    ApplySettings(it->second);
}

void OpenAlAudioBackend::Play(AudioChannel id, std::shared_ptr<const AudioClip> clip) {
    auto it = channels_.find(id);
    if (it == channels_.end() || !clip) return;
    MakeCurrent();
    Channel& channel = it->second;
    // The buffer is fetched before the main voice is touched, so a refused clip takes no source
    // and leaves the current sound playing.
    const unsigned buffer = BufferFor(clip);
    if (!buffer) return;
    if (!channel.main) channel.main = NewSource();
    if (!channel.main) return;
    alSourceStop(channel.main);
    alSourcei(channel.main, AL_BUFFER, static_cast<ALint>(buffer));
    // Replaced after the source has let go of the old buffer, which Advance may delete once the
    // old clip has no other holder.
    channel.mainClip = std::move(clip);
    ApplySettings(channel);
    alSourcePlay(channel.main);
}

void OpenAlAudioBackend::PlayOneShot(AudioChannel id, std::shared_ptr<const AudioClip> clip,
                                     float volumeScale) {
    auto it = channels_.find(id);
    if (it == channels_.end() || !clip) return;
    MakeCurrent();
    // Gives back this channel's finished sources now, so a burst of plays between two Advance
    // calls can reuse them.
    Reap(it->second);
    const unsigned buffer = BufferFor(clip);
    if (!buffer) return;
    const unsigned source = NewSource();
    if (!source) return;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, AL_FALSE);
    const ChannelSettings& settings = it->second.settings;
    alSourcef(source, AL_GAIN, Gain(settings, volumeScale));
    alSourcef(source, AL_PITCH, std::max(settings.pitch, MIN_AL_PITCH));
    alSourcePlay(source);
    it->second.oneShots.push_back({source, volumeScale, std::move(clip)});
}

// The main source stays with the channel for the next Play, its buffer still attached and kept
// valid by mainClip. One-shot sources return to the pool at once.
void OpenAlAudioBackend::Stop(AudioChannel id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    MakeCurrent();
    if (it->second.main) alSourceStop(it->second.main);
    for (OneShot& shot : it->second.oneShots)
        ReleaseSource(shot.source);
    it->second.oneShots.clear();
}

bool OpenAlAudioBackend::IsPlaying(AudioChannel id) const {
    auto it = channels_.find(id);
    if (it == channels_.end()) return false;
    MakeCurrent();
    auto playing = [](unsigned source) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    };
    if (it->second.main && playing(it->second.main)) return true;
    return std::any_of(it->second.oneShots.begin(), it->second.oneShots.end(),
                       [&](const OneShot& shot) { return playing(shot.source); });
}

// A one-shot in any state but playing counts as finished. Erasing it also drops its hold on the
// clip.
void OpenAlAudioBackend::Reap(Channel& channel) {
    std::erase_if(channel.oneShots, [this](OneShot& shot) {
        ALint state = AL_STOPPED;
        alGetSourcei(shot.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return false;
        ReleaseSource(shot.source);
        return true;
    });
}

void OpenAlAudioBackend::Advance(float) {
    MakeCurrent();
    // Reaping first detaches buffers and drops clip references, so a clip last held by a finished
    // one-shot loses its buffer in the same call.
    for (auto& [id, channel] : channels_)
        Reap(channel);
    // Buffers of clips nobody holds any more.
    std::erase_if(buffers_, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        alDeleteBuffers(1, &entry.second.buffer);
        return true;
    });
}

// Reads OpenAL's value, so a muted channel gives 0, as does one that is unknown or has no main
// source.
float OpenAlAudioBackend::MainGain(AudioChannel id) const {
    auto it = channels_.find(id);
    if (it == channels_.end() || !it->second.main) return 0.0f;
    MakeCurrent();
    ALfloat gain = 0.0f;
    alGetSourcef(it->second.main, AL_GAIN, &gain);
    return gain;
}

// Shows the pitch after clamping: a setting of 0 reads back as about 0.01, while 0 means there is
// no main source.
float OpenAlAudioBackend::MainPitch(AudioChannel id) const {
    auto it = channels_.find(id);
    if (it == channels_.end() || !it->second.main) return 0.0f;
    MakeCurrent();
    ALfloat pitch = 0.0f;
    alGetSourcef(it->second.main, AL_PITCH, &pitch);
    return pitch;
}

}  // namespace engine
