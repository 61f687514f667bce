#include "player/video/video/fx_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "player/foundation/audio/audio_output.h"

namespace kav::playcontrol {

namespace {

using namespace std::chrono_literals;

using kav::foundation::kAudioOutChannels;
using kav::foundation::kAudioOutFrameBytes;
using kav::foundation::kAudioOutRate;

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwsCloser {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct GraphCloser {
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};

using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// What FFmpeg's blocking calls ask before they go on waiting: the player is stopping, or the
// current open or read has run past its time-out on the injected clock.
struct Interrupt {
    kav::win::Clock* clock = nullptr;
    std::stop_token stop;
    std::atomic<int64_t> deadlineNs{0};  // steady-clock nanoseconds; 0 for none
    int32_t timeoutMs = 0;

    void Arm() {
        deadlineNs = timeoutMs > 0
                         ? (clock->Steady().time_since_epoch() + std::chrono::milliseconds(timeoutMs)).count()
                         : 0;
    }
    static int Check(void* opaque) {
        auto* self = static_cast<Interrupt*>(opaque);
        if (self->stop.stop_requested()) return 1;
        const int64_t deadline = self->deadlineNs;
        return deadline != 0 && self->clock->Steady().time_since_epoch().count() > deadline ? 1 : 0;
    }
};

}  // namespace

struct TFXPlayer::Media {
    Interrupt interrupt;
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    std::unique_ptr<AVCodecContext, CodecCloser> video;
    std::unique_ptr<AVCodecContext, CodecCloser> audio;
    int videoStream = -1;
    int audioStream = -1;
    int width = 0;
    int height = 0;
    int64_t startTime = 0;  // the input's first timestamp, microseconds

    // Deinterlacing or other filters; the chain ends in planar 4:2:0 of the open size.
    std::unique_ptr<AVFilterGraph, GraphCloser> graph;
    AVFilterContext* source = nullptr;
    AVFilterContext* sink = nullptr;
    int graphWidth = 0;
    int graphHeight = 0;
    int graphFormat = -1;
    // Conversion of pictures of another format or size.
    std::unique_ptr<SwsContext, SwsCloser> scaler;
    FramePtr converted{av_frame_alloc()};

    kav::foundation::AudioResampler resampler;
    kav::foundation::AudioOutput sound;
    int64_t audioEndPts = -1;  // where the queued sound ends, microseconds

    static std::unique_ptr<AVCodecContext, CodecCloser> OpenDecoder(AVStream* stream) {
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (codec == nullptr) return nullptr;
        std::unique_ptr<AVCodecContext, CodecCloser> ctx(avcodec_alloc_context3(codec));
        if (!ctx || avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) return nullptr;
        ctx->pkt_timebase = stream->time_base;
        // Decoding threads as the codec offers them: one per core, by frames or slices.
        ctx->thread_count = 0;
        ctx->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        if (avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
        return ctx;
    }

    // Opens the input, its video decoder and, when it has sound, the sound path. An error text or empty.
    std::string Open(const std::string& fileName, kav::win::Clock& clock, std::stop_token stop,
                     int32_t timeoutMs) {
        interrupt.clock = &clock;
        interrupt.stop = stop;
        interrupt.timeoutMs = timeoutMs;
        AVFormatContext* raw = avformat_alloc_context();
        if (raw == nullptr) return "out of memory";
        raw->interrupt_callback = {&Interrupt::Check, &interrupt};
        interrupt.Arm();
        int rc = avformat_open_input(&raw, fileName.c_str(), nullptr, nullptr);
        if (rc < 0) return "cannot open " + fileName + ": " + AvError(rc);
        format.reset(raw);
        interrupt.Arm();
        rc = avformat_find_stream_info(format.get(), nullptr);
        if (rc < 0) return "cannot read " + fileName + ": " + AvError(rc);
        videoStream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoStream < 0) return fileName + " has no video";
        video = OpenDecoder(format->streams[videoStream]);
        if (!video) return "no decoder for the video of " + fileName;
        width = video->width;
        height = video->height;
        if (width <= 0 || height <= 0) return fileName + " has no picture size";
        startTime = format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time;
        audioStream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, videoStream, nullptr, 0);
        if (audioStream >= 0) {
            audio = OpenDecoder(format->streams[audioStream]);
            if (!audio || !OpenSound()) {
                // A file whose sound cannot be played still shows its pictures.
                audio.reset();
                audioStream = -1;
            }
        }
        return {};
    }

    bool OpenSound() { return resampler.Open(*audio) && sound.Open(); }

    // Builds the filter chain for pictures of this size and format.
    bool BuildGraph(const std::string& filters, const AVFrame& frame) {
        graph.reset(avfilter_graph_alloc());
        source = sink = nullptr;
        if (!graph) return false;
        const AVRational tb = format->streams[videoStream]->time_base;
        char args[256];
        snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=1/1",
                 frame.width, frame.height, frame.format, tb.num, tb.den);
        if (avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", args, nullptr,
                                         graph.get()) < 0 ||
            avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                         graph.get()) < 0) {
            return false;
        }
        const std::string chain =
            filters + ",scale=" + std::to_string(width) + ":" + std::to_string(height) + ",format=yuv420p";
        AVFilterInOut* outputs = avfilter_inout_alloc();
        AVFilterInOut* inputs = avfilter_inout_alloc();
        outputs->name = av_strdup("in");
        outputs->filter_ctx = source;
        inputs->name = av_strdup("out");
        inputs->filter_ctx = sink;
        int rc = avfilter_graph_parse_ptr(graph.get(), chain.c_str(), &inputs, &outputs, nullptr);
        avfilter_inout_free(&inputs);
        avfilter_inout_free(&outputs);
        if (rc < 0 || avfilter_graph_config(graph.get(), nullptr) < 0) return false;
        graphWidth = frame.width;
        graphHeight = frame.height;
        graphFormat = frame.format;
        return true;
    }

    // Turns a decoded picture into planar 4:2:0 of the open size and hands each result to `deliver`.
    template <typename Deliver>
    void Convert(const std::string& filters, AVFrame* frame, Deliver&& deliver) {
        if (!filters.empty()) {
            if (!graph || frame->width != graphWidth || frame->height != graphHeight ||
                frame->format != graphFormat) {
                if (!BuildGraph(filters, *frame)) {
                    graph.reset();
                    return;
                }
            }
            if (av_buffersrc_add_frame_flags(source, frame, AV_BUFFERSRC_FLAG_KEEP_REF) < 0) return;
            FramePtr out(av_frame_alloc());
            while (av_buffersink_get_frame(sink, out.get()) >= 0) {
                deliver(*out);
                av_frame_unref(out.get());
            }
            return;
        }
        const bool direct = (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P) &&
                            frame->width == width && frame->height == height;
        if (direct) {
            deliver(*frame);
            return;
        }
        scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                          static_cast<AVPixelFormat>(frame->format), width, height,
                                          AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler) return;
        if (converted->width != width || converted->height != height ||
            converted->format != AV_PIX_FMT_YUV420P) {
            av_frame_unref(converted.get());
            converted->width = width;
            converted->height = height;
            converted->format = AV_PIX_FMT_YUV420P;
            if (av_frame_get_buffer(converted.get(), 0) < 0) return;
        }
        sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, converted->data,
                  converted->linesize);
        converted->best_effort_timestamp = frame->best_effort_timestamp;
        converted->pts = frame->pts;
        deliver(*converted);
    }

    // Converts decoded sound and queues it on the audio device at `volume` (0..128).
    void QueueSound(const AVFrame* frame, int volume) {
        const std::vector<float> out = resampler.Convert(*frame);
        if (out.empty()) return;
        sound.Queue(out, volume);
        const int64_t got = static_cast<int64_t>(out.size() / kAudioOutChannels);
        const int64_t pts = PtsOf(*frame, audioStream);
        if (pts >= 0) audioEndPts = pts + got * 1000000 / kAudioOutRate;
    }

    // The position of the sound the device is playing now, in microseconds; nothing while no sound
    // is queued (then the pictures keep their own time).
    std::optional<int64_t> AudioClock() const {
        if (!sound.IsOpen() || audioEndPts < 0) return std::nullopt;
        const uint32_t queued = sound.QueuedBytes();
        if (queued == 0) return std::nullopt;
        return audioEndPts - static_cast<int64_t>(queued) * 1000000 / (kAudioOutRate * kAudioOutFrameBytes);
    }

    // Microseconds from the input's start of a frame's timestamp.
    int64_t PtsOf(const AVFrame& frame, int stream) const {
        const int64_t ts =
            frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
        if (ts == AV_NOPTS_VALUE) return -1;
        return av_rescale_q(ts, format->streams[stream]->time_base, AVRational{1, AV_TIME_BASE}) - startTime;
    }
};

TFXPlayer::TFXPlayer(kav::win::Clock& clock) : clock_(clock) {}

TFXPlayer::~TFXPlayer() {
    Stop(true);
}

void TFXPlayer::UnhookEvents() {
    std::lock_guard lock(events_);
    OnFileOpen = nullptr;
    OnOpenFailed = nullptr;
    OnState = nullptr;
    OnPosition = nullptr;
    OnFrameHook = nullptr;
}

bool TFXPlayer::TryOpen(const std::string& fileName, bool paused) {
    if (thread_.joinable()) return false;
    {
        std::lock_guard lock(control_);
        paused_ = paused;
        ended_ = false;
        seekPending_ = false;
    }
    state_ = paused ? psPause : psPlay;
    thread_ = std::jthread([this, fileName](std::stop_token stop) { Run(stop, fileName); });
    return true;
}

void TFXPlayer::Pause() {
    bool nowPaused;
    {
        std::lock_guard lock(control_);
        paused_ = !paused_;
        nowPaused = paused_;
    }
    wake_.notify_all();
    RaiseState(nowPaused ? psPause : psResume);
}

bool TFXPlayer::Paused() const {
    std::lock_guard lock(control_);
    return paused_;
}

void TFXPlayer::Stop(bool wait) {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    wake_.notify_all();
    if (wait) thread_.join();
}

void TFXPlayer::Seek(int64_t position, TSeekFlag flag) {
    {
        std::lock_guard lock(control_);
        seekPending_ = true;
        seekTarget_ = std::max<int64_t>(0, position);
        seekBackward_ = flag == sfBackward;
    }
    wake_.notify_all();
}

void TFXPlayer::DoSetState(TPlayState state) {
    {
        std::lock_guard lock(control_);
        if (state == psEnd) ended_ = true;
        if (state == psPlay) ended_ = false;
    }
    wake_.notify_all();
    RaiseState(state);
}

void TFXPlayer::SetAudioVolume(int32_t volume) {
    audioVolume_ = std::clamp(volume, 0, 128);
}

std::string TFXPlayer::LastErrMsg() const {
    std::lock_guard lock(control_);
    return lastError_;
}

void TFXPlayer::RaiseState(TPlayState state) {
    state_ = state;
    std::lock_guard lock(events_);
    if (OnState) OnState(state);
}

void TFXPlayer::Fail(const std::string& message) {
    {
        std::lock_guard lock(control_);
        lastError_ = message;
    }
    std::lock_guard lock(events_);
    if (OnOpenFailed) OnOpenFailed();
}

void TFXPlayer::Run(std::stop_token stop, std::string fileName) {
    auto media = std::make_unique<Media>();
    const std::string error = media->Open(fileName, clock_, stop, ReadTimeout);
    if (!error.empty()) {
        state_ = psStop;
        Fail(error);
        return;
    }
    {
        const int64_t duration = media->format->duration == AV_NOPTS_VALUE ? -1 : media->format->duration;
        int32_t screenWidth = media->width;
        int32_t screenHeight = media->height;
        std::lock_guard lock(events_);
        if (OnFileOpen) OnFileOpen(duration, media->width, media->height, screenWidth, screenHeight);
    }
    const int64_t rangeEnd = PlayTime > 0 ? StartTime + PlayTime : -1;
    if (StartTime > 0) Seek(StartTime, sfBackward);

    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    bool inputEnded = false;
    int64_t dropBefore = -1;  // pictures before a seek target are decoded but not shown
    // The frame timing: picture `anchorPts` was due at `anchor` on the clock.
    bool anchored = false;
    std::chrono::steady_clock::time_point anchor{};
    int64_t anchorPts = 0;
    bool soundPaused = true;

    auto setSound = [&](bool pause) {
        if (media->sound.IsOpen() && pause != soundPaused) {
            media->sound.Pause(pause);
            soundPaused = pause;
        }
    };
    auto finish = [&] {
        setSound(true);
        if (state_ != psEnd) DoSetState(psEnd);
    };

    // Shows one converted picture at its time; false when the player must stop showing pictures.
    auto present = [&](const AVFrame& picture, int64_t pts) -> bool {
        if (dropBefore >= 0 && pts >= 0 && pts < dropBefore) return true;
        dropBefore = -1;
        if (rangeEnd >= 0 && pts >= rangeEnd) {
            finish();
            return false;
        }
        if (pts >= 0) {
            std::unique_lock lock(control_);
            if (!anchored) {
                anchored = true;
                anchor = clock_.Steady();
                anchorPts = pts;
            }
            const bool followSound = SyncType == stAudio && media->sound.IsOpen();
            while (!stop.stop_requested() && !seekPending_ && !paused_) {
                const auto now = clock_.Steady();
                kav::win::Clock::Duration wait{};
                if (const auto heard = followSound ? media->AudioClock() : std::nullopt) {
                    // The picture follows the sound; its own time continues from there if the sound stops.
                    anchor = now;
                    anchorPts = *heard;
                    wait = std::chrono::microseconds(pts - *heard);
                } else {
                    wait = anchor + std::chrono::microseconds(pts - anchorPts) - now;
                }
                if (wait <= kav::win::Clock::Duration::zero()) break;
                lock.unlock();
                clock_.SleepFor(std::min<kav::win::Clock::Duration>(wait, 20ms), stop);
                lock.lock();
            }
            if (stop.stop_requested() || seekPending_) return false;
            if (paused_) {
                // The picture waits for the resume; its time counts from then.
                wake_.wait(lock, stop, [&] { return !paused_ || seekPending_; });
                anchored = false;
                if (stop.stop_requested() || seekPending_) return false;
            }
        }
        if (pts >= 0) currentPts_ = pts;
        std::lock_guard events(events_);
        if (FrameHook && OnFrameHook) {
            TFXPicture p;
            for (int i = 0; i < 3; ++i) {
                p.data[i] = picture.data[i];
                p.linesize[i] = picture.linesize[i];
            }
            OnFrameHook(p, kPixFmtYuv420p, picture.width, picture.height, pts);
        }
        if (pts > 0 && OnPosition) OnPosition(pts);
        return true;
    };

    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(control_);
            if (seekPending_) {
                const int64_t target = seekTarget_;
                const int flags = seekBackward_ ? AVSEEK_FLAG_BACKWARD : 0;
                seekPending_ = false;
                lock.unlock();
                media->interrupt.Arm();
                av_seek_frame(media->format.get(), -1, target + media->startTime, flags);
                avcodec_flush_buffers(media->video.get());
                if (media->audio) avcodec_flush_buffers(media->audio.get());
                media->sound.Clear();
                media->audioEndPts = -1;
                media->graph.reset();
                inputEnded = false;
                dropBefore = target;
                anchored = false;
                continue;
            }
            if (paused_ || ended_) {
                setSound(true);
                wake_.wait(lock, stop, [&] { return (!paused_ && !ended_) || seekPending_; });
                anchored = false;
                continue;
            }
        }
        setSound(false);
        if (inputEnded) {
            finish();
            continue;
        }
        media->interrupt.Arm();
        const int read = av_read_frame(media->format.get(), packet.get());
        if (read == AVERROR_EXIT || (read < 0 && stop.stop_requested())) break;
        if (read < 0) {
            avcodec_send_packet(media->video.get(), nullptr);
        } else if (packet->stream_index == media->audioStream && media->audio) {
            if (avcodec_send_packet(media->audio.get(), packet.get()) >= 0) {
                while (avcodec_receive_frame(media->audio.get(), frame.get()) == 0) {
                    if (dropBefore < 0 || media->PtsOf(*frame, media->audioStream) >= dropBefore) {
                        media->QueueSound(frame.get(), audioVolume_);
                    }
                    av_frame_unref(frame.get());
                }
            }
            av_packet_unref(packet.get());
            continue;
        } else if (packet->stream_index != media->videoStream) {
            av_packet_unref(packet.get());
            continue;
        } else {
            avcodec_send_packet(media->video.get(), packet.get());
            av_packet_unref(packet.get());
        }
        bool showing = true;
        while (showing && avcodec_receive_frame(media->video.get(), frame.get()) == 0) {
            const int64_t pts = media->PtsOf(*frame, media->videoStream);
            media->Convert(VideoFilters, frame.get(), [&](const AVFrame& picture) {
                if (showing) showing = present(picture, pts);
            });
            av_frame_unref(frame.get());
        }
        if (read < 0) inputEnded = true;
    }
    setSound(true);
    state_ = psStop;
    std::lock_guard lock(events_);
    if (OnState) OnState(psStop);
}

}  // namespace kav::playcontrol
