#pragma once
// Sound out for the media players: decoded audio of any layout and rate is resampled to float
// stereo at 44.1 kHz and queued on an SDL audio device at a volume of 0 to 128.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct AVCodecContext;
struct AVFrame;

namespace kav::foundation {

inline constexpr int kAudioOutRate = 44100;
inline constexpr int kAudioOutChannels = 2;
inline constexpr int kAudioOutFrameBytes = kAudioOutChannels * static_cast<int>(sizeof(float));

// Resamples decoded frames to interleaved float stereo at kAudioOutRate.
class AudioResampler {
  public:
    AudioResampler();
    ~AudioResampler();
    AudioResampler(const AudioResampler&) = delete;
    AudioResampler& operator=(const AudioResampler&) = delete;

    // Prepares for the decoder's sample format, rate and layout; false when it cannot.
    bool Open(const AVCodecContext& decoder);
    // The frame's samples, interleaved (left, right, ...); empty when nothing came out.
    std::vector<float> Convert(const AVFrame& frame);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One SDL audio device in queue mode.
class AudioOutput {
  public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device for float stereo at kAudioOutRate, playing; false when it cannot.
    bool Open();
    bool IsOpen() const { return device_ != 0; }
    // Queues interleaved stereo samples at `volume` (0..128, clamped).
    void Queue(std::span<const float> samples, int volume);
    // Bytes still waiting to be played.
    uint32_t QueuedBytes() const;
    void Pause(bool pause);
    // Drops everything queued.
    void Clear();

  private:
    uint32_t device_ = 0;
    bool subsystemStarted_ = false;
};

}  // namespace kav::foundation
