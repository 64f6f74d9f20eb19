/*
 * Turns WAV bytes or ready-made samples into immutable, shared 16-bit clips. Load fetches bytes
 * from an archive and hands them to FromWav, which decodes and converts them and then goes through
 * FromSamples, so the checks there cover both routes. Failures travel up as a null clip plus a
 * message, and Load is the step that logs that message.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>

#include <SDL.h>

#include "engine/assets/Archive.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Atomic, so clips built on different threads still get distinct ids.
std::atomic<std::uint64_t> nextClipId{1};

// Callers may pass a null `error` when they don't want the reason; the message is then dropped.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

AudioClip::AudioClip(Key, std::string name, std::vector<std::int16_t> samples, int channels,
                     int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      frequency_(frequency),
      id_(nextClipId++) {}

// The channel check has to come first because the frame check divides by the channel count. Stereo
// with 7 samples is refused, since 7 % 2 leaves half a frame; FrameCount and Length rely on this.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name,
                                                  std::vector<std::int16_t> samples, int channels,
                                                  int frequency, std::string* error) {
    if (channels != 1 && channels != 2) {
        Fail(error, "clip " + name + ": " + std::to_string(channels) +
                        " channels (only mono and stereo play)");
        return nullptr;
    }
    if (frequency <= 0) {
        Fail(error, "clip " + name + ": sample rate " + std::to_string(frequency));
        return nullptr;
    }
    if (samples.empty() || samples.size() % static_cast<std::size_t>(channels) != 0) {
        Fail(error, "clip " + name + ": " + std::to_string(samples.size()) +
                        " samples is not a whole, non-empty number of frames");
        return nullptr;
    }
    return std::make_shared<AudioClip>(Key{}, std::move(name), std::move(samples), channels,
                                       frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name,
                                              const std::vector<std::uint8_t>& bytes,
                                              std::string* error) {
    if (bytes.empty()) {
        Fail(error, "clip " + name + ": empty file");
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 tells SDL to close the stream itself, on failure too, so no path here closes it. After
    // success the buffer belongs to this function until SDL_FreeWAV.
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &wav, &buffer, &length)) {
        Fail(error, "clip " + name + ": not a usable WAV (" + SDL_GetError() + ")");
        return nullptr;
    }
    if (length == 0) {
        SDL_FreeWAV(buffer);
        Fail(error, "clip " + name + ": the WAV holds no samples");
        return nullptr;
    }
    // Everything plays as signed 16-bit, at most stereo.
    const Uint8 channels = wav.channels > 2 ? 2 : wav.channels;
    SDL_AudioCVT cvt;
    // The sample rate is the same on both sides, so only format and channel count change and the
    // device deals with the rate.
    if (wav.channels == 0 || SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq,
                                               AUDIO_S16SYS, channels, wav.freq) < 0) {
        SDL_FreeWAV(buffer);
        Fail(error,
             "clip " + name + ": its sample format cannot be converted (" + SDL_GetError() + ")");
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest intermediate stage, len_mult
    // times the input. For example, 1000 bytes of 8-bit mono grow to 2000 bytes of 16-bit samples.
    std::vector<std::uint8_t> work(static_cast<std::size_t>(length) *
                                   static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::memcpy(work.data(), buffer, length);
    // The data now lives in `work`, so the later exits have nothing of SDL's to free.
    SDL_FreeWAV(buffer);
    std::size_t converted = length;
    if (cvt.needed) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) < 0) {
            Fail(error, "clip " + name + ": conversion failed (" + SDL_GetError() + ")");
            return nullptr;
        }
        // The converted size can be smaller than the work buffer; only len_cvt bytes are valid.
        converted = static_cast<std::size_t>(cvt.len_cvt);
    }
    // Whole division drops an odd last byte: 2001 bytes give 1000 samples. If nothing is left
    // after trimming, FromSamples reports the error.
    std::vector<std::int16_t> samples(converted / sizeof(std::int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    // A partial last frame (a truncated file) is dropped.
    samples.resize(samples.size() - samples.size() % channels);
    return FromSamples(std::move(name), std::move(samples), channels, wav.freq, error);
}

std::shared_ptr<AudioClip> AudioClip::Load(const Archive& archive, const std::string& assetName) {
    const std::optional<std::vector<std::uint8_t>> bytes = archive.LoadBytes(assetName);
    if (!bytes) return nullptr;  // the archive has said why
    std::string error;
    std::shared_ptr<AudioClip> clip = FromWav(assetName, *bytes, &error);
    if (!clip) LogError("Audio: %s in %s", error.c_str(), archive.Path().c_str());
    return clip;
}

}  // namespace engine
