/*
 * Turns decoded audio into interleaved stereo floats and feeds them to an SDL device that plays
 * from a queue. A caller opens the resampler for a decoder, passes each frame through Convert and
 * hands the result to Queue, which applies the volume. Until their Open succeeds, both classes do
 * nothing or return empty or zero results.
 */
#include "player/foundation/audio/audio_output.h"

#include <SDL2/SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace kav::foundation {

struct AudioResampler::Impl {
    SwrContext* swr = nullptr;
    ~Impl() { swr_free(&swr); }
};

AudioResampler::AudioResampler() : impl_(std::make_unique<Impl>()) {}

AudioResampler::~AudioResampler() = default;

bool AudioResampler::Open(const AVCodecContext& decoder) {
    // Frees any earlier context and nulls the pointer, so Open can be called again for another
    // decoder.
    swr_free(&impl_->swr);
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&impl_->swr, &out, AV_SAMPLE_FMT_FLT, kAudioOutRate,
                            const_cast<AVChannelLayout*>(&decoder.ch_layout), decoder.sample_fmt,
                            decoder.sample_rate, 0, nullptr) < 0 ||
        swr_init(impl_->swr) < 0) {
        // Leaves the pointer null after a failure, which is what Convert tests before using the
        // context.
        swr_free(&impl_->swr);
        return false;
    }
    return true;
}

std::vector<float> AudioResampler::Convert(const AVFrame& frame) {
    if (impl_->swr == nullptr) return {};
    // An upper bound per channel that includes samples the resampler still holds, so the
    // conversion below cannot run out of room.
    const int capacity = swr_get_out_samples(impl_->swr, frame.nb_samples);
    if (capacity <= 0) return {};
    std::vector<float> out(static_cast<size_t>(capacity) * kAudioOutChannels);
    uint8_t* planes[] = {reinterpret_cast<uint8_t*>(out.data())};
    const int got = swr_convert(impl_->swr, planes, capacity,
                                const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
    out.resize(got > 0 ? static_cast<size_t>(got) * kAudioOutChannels : 0);
    return out;
}

AudioOutput::~AudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::Open() {
    if (device_ != 0) return true;
    // The flag survives a failed device open, so a retry does not start the subsystem twice and
    // the destructor's single quit balances it.
    if (!subsystemStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        subsystemStarted_ = true;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioOutRate;
    want.format = AUDIO_F32SYS;
    want.channels = kAudioOutChannels;
    want.samples = 1024;
    // No callback selects queue mode, and allowing no changes makes SDL convert to the hardware's
    // format itself.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::Queue(std::span<const float> samples, int volume) {
    if (device_ == 0 || samples.empty()) return;
    const auto bytes = static_cast<Uint32>(samples.size_bytes());
    // SDL mixes into what the destination already holds, so it must start as silence. At volume 64
    // of 128 a sample of 0.25 is queued as 0.125.
    std::vector<Uint8> mixed(bytes, 0);
    SDL_MixAudioFormat(mixed.data(), reinterpret_cast<const Uint8*>(samples.data()), AUDIO_F32SYS, bytes,
                       std::clamp(volume, 0, SDL_MIX_MAXVOLUME));
    SDL_QueueAudio(device_, mixed.data(), bytes);
}

uint32_t AudioOutput::QueuedBytes() const {
    return device_ == 0 ? 0 : SDL_GetQueuedAudioSize(device_);
}

void AudioOutput::Pause(bool pause) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, pause ? 1 : 0);
}

void AudioOutput::Clear() {
    if (device_ != 0) SDL_ClearQueuedAudio(device_);
}

}  // namespace kav::foundation
