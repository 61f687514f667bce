/*
 * Opens a sound input with libavformat, decodes and resamples it on a background thread, and
 * queues the samples on the sound output. Start builds the whole chain before it launches the
 * thread, so from then on Run alone touches the demuxer and decoder. The owner's side reaches the
 * running loop through the atomics, the output and the stop token. The pace comes from how full
 * the output's queue is, not from packet timestamps.
 */
#include "player/controllers/capture/capture_audio.h"

#include <chrono>
#include <mutex>

#include "player/foundation/audio/audio_output.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
}

namespace kav::controllers {

using namespace std::chrono_literals;

namespace {
constexpr auto kRetryStep = 5ms;
constexpr auto kQueueStep = 10ms;
// The most sound that waits in the output's queue.
constexpr uint32_t kMaxQueuedBytes =
    kav::foundation::kAudioOutRate / 4 * kav::foundation::kAudioOutFrameBytes;
// Reads in a row without sound after which a live input counts as gone.
constexpr int kSilentLimit = 600;
}  // namespace

struct CaptureAudio::Impl {
    AVFormatContext* ctx = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool live = false;
    kav::foundation::AudioResampler resampler;
    kav::foundation::AudioOutput output;

    // These calls accept null pointers, so a Start that returns early releases just what it had
    // acquired.
    ~Impl() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&ctx);
    }
};

std::unique_ptr<CaptureAudio> CaptureAudio::Start(const AudioInput& input, kav::win::Clock& clock,
                                                  std::string& error) {
    static std::once_flag registered;
    // Device formats such as "alsa" can be found by name only after this registration.
    std::call_once(registered, [] { avdevice_register_all(); });
    auto impl = std::make_unique<Impl>();
    const AVInputFormat* format = nullptr;
    if (!input.inputFormat.empty() && !(format = av_find_input_format(input.inputFormat.c_str()))) {
        error = "no input format " + input.inputFormat;
        return nullptr;
    }
    impl->live = format != nullptr;
    impl->ctx = avformat_alloc_context();
    // Makes av_read_frame return EAGAIN instead of blocking, so Run keeps coming back to its stop
    // check. The flag has to be set before the open, hence the context allocated by hand.
    if (impl->live) impl->ctx->flags |= AVFMT_FLAG_NONBLOCK;
    // On failure this frees the context and nulls the pointer, leaving ~Impl nothing to close.
    if (avformat_open_input(&impl->ctx, input.url.c_str(), format, nullptr) < 0) {
        error = input.url + " cannot be opened";
        return nullptr;
    }
    if (!impl->live) avformat_find_stream_info(impl->ctx, nullptr);
    impl->stream = av_find_best_stream(impl->ctx, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (impl->stream < 0) {
        error = input.url + " has no sound";
        return nullptr;
    }
    const AVCodecParameters* par = impl->ctx->streams[impl->stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    impl->decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!impl->decoder || avcodec_parameters_to_context(impl->decoder, par) < 0 ||
        avcodec_open2(impl->decoder, codec, nullptr) < 0 || !impl->resampler.Open(*impl->decoder)) {
        error = input.url + ": its sound cannot be decoded";
        return nullptr;
    }
    if (!impl->output.Open()) {
        error = "no sound output";
        return nullptr;
    }
    impl->packet = av_packet_alloc();
    impl->frame = av_frame_alloc();
    std::unique_ptr<CaptureAudio> audio(new CaptureAudio(std::move(impl), clock));
    // Started only once the object is complete; the raw pointer stays valid because the destructor
    // joins the thread.
    audio->thread_ = std::jthread([raw = audio.get()](std::stop_token stop) { raw->Run(stop); });
    return audio;
}

CaptureAudio::CaptureAudio(std::unique_ptr<Impl> impl, kav::win::Clock& clock)
    : impl_(std::move(impl)), clock_(clock) {}

CaptureAudio::~CaptureAudio() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
}

void CaptureAudio::Pause(bool paused) {
    paused_ = paused;
    impl_->output.Pause(paused);
    // Drops what was already waiting, so resuming doesn't begin with old sound.
    if (paused) impl_->output.Clear();
}

void CaptureAudio::Run(std::stop_token stop) {
    Impl& a = *impl_;
    int silent = 0;
    bool rewound = false;
    while (!stop.stop_requested()) {
        // Checked before reading, so a single packet may still take the queue past the limit.
        if (a.output.QueuedBytes() > kMaxQueuedBytes) {
            clock_.SleepFor(kQueueStep, stop);
            continue;
        }
        const int rc = av_read_frame(a.ctx, a.packet);
        if (rc == AVERROR(EAGAIN)) {
            // With a 5 ms wait per empty read, 600 in a row give a silent device about three
            // seconds.
            if (++silent > kSilentLimit) break;
            clock_.SleepFor(kRetryStep, stop);
            continue;
        }
        if (rc < 0) {
            // A clip loops; a device that stops answering has gone.
            if (rc == AVERROR_EOF && !a.live && !rewound) {
                // Cleared by the next successful read, so a clip that yields nothing right after
                // its rewind ends the loop instead of seeking forever.
                rewound = true;
                if (av_seek_frame(a.ctx, a.stream, 0, AVSEEK_FLAG_BACKWARD) >= 0) continue;
            }
            break;
        }
        silent = 0;
        rewound = false;
        if (a.packet->stream_index == a.stream && avcodec_send_packet(a.decoder, a.packet) >= 0) {
            // One packet can give no frame or several, so the decoder is drained before the next
            // packet goes in.
            while (avcodec_receive_frame(a.decoder, a.frame) >= 0) {
                const std::vector<float> samples = a.resampler.Convert(*a.frame);
                // While paused the device's sound is read and dropped, as a paused capture drops frames.
                if (!paused_ && !samples.empty()) {
                    a.output.Queue(samples, 128);
                    // Samples are interleaved: with two channels, 960 floats count as 480 sample
                    // frames.
                    queued_ += static_cast<int64_t>(samples.size() / kav::foundation::kAudioOutChannels);
                }
                av_frame_unref(a.frame);
            }
        }
        av_packet_unref(a.packet);
    }
    // Reached on a requested stop as well as when the input ends.
    ended_ = true;
}

}  // namespace kav::controllers
