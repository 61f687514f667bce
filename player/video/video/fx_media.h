#pragma once
// The open input of one play of the media player: the FFmpeg demuxer and decoders, the picture
// conversion to planar 4:2:0 of the open size and the sound path. Used on the player's thread only.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/win/clock.h"
#include "player/foundation/audio/audio_output.h"
#include "player/video/video/fx_player.h"

namespace kav::playcontrol {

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
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

// What FFmpeg's blocking calls ask before they go on waiting: the player is stopping, or the
// current open or read has run past its time-out on the injected clock.
struct Interrupt {
    kav::win::Clock* clock = nullptr;
    std::stop_token stop;
    std::atomic<int64_t> deadlineNs{0};  // steady-clock nanoseconds; 0 for none
    int32_t timeoutMs = 0;

    void Arm();
    static int Check(void* opaque);
};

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

    // Opens the input, its video decoder and, when it has sound, the sound path. An error text or empty.
    std::string Open(const std::string& fileName, kav::win::Clock& clock, std::stop_token stop,
                     int32_t timeoutMs);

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
        if (const AVFrame* scaled = Scale(*frame)) deliver(*scaled);
    }

    // Converts decoded sound and queues it on the audio device at `volume` (0..128).
    void QueueSound(const AVFrame* frame, int volume);

    // The position of the sound the device is playing now, in microseconds; nothing while no sound
    // is queued (then the pictures keep their own time).
    std::optional<int64_t> AudioClock() const;

    // Microseconds from the input's start of a frame's timestamp.
    int64_t PtsOf(const AVFrame& frame, int stream) const;

    // Back to `target` microseconds from the start (the key frame before it when `backward`), with
    // the decoders, the queued sound and the filter chain emptied.
    void SeekTo(int64_t target, bool backward);

  private:
    static std::unique_ptr<AVCodecContext, CodecCloser> OpenDecoder(AVStream* stream);
    bool OpenSound();
    // Builds the filter chain for pictures of this size and format.
    bool BuildGraph(const std::string& filters, const AVFrame& frame);
    // The picture scaled and converted into `converted`; null when that fails.
    const AVFrame* Scale(const AVFrame& frame);
};

}  // namespace kav::playcontrol
