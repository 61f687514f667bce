/*
 * Opens a media file with FFmpeg and carries its decoded frames on to picture and sound output.
 * Open prepares the demuxer, the decoders and the sound, and has to succeed before the other Media
 * methods are used. Pictures are brought to the video's own size in YUV 4:2:0, either by the
 * filter graph of BuildGraph or by Scale, while QueueSound resamples audio and records where the
 * queued sound ends, from which AudioClock derives the playing position. Times are microseconds
 * from the start of the file. Interrupt gives blocking FFmpeg calls a deadline and a way to stop.
 */
#include "player/video/video/fx_media.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
}

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "player/video/video/decoder_threads.h"

namespace kav::playcontrol {
namespace {

using kav::foundation::kAudioOutChannels;
using kav::foundation::kAudioOutFrameBytes;
using kav::foundation::kAudioOutRate;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

void Interrupt::Arm() {
    // A deadline of 0 means none, which Check tests for; a timeout of zero or less therefore waits
    // without limit.
    deadlineNs = timeoutMs > 0
                     ? (clock->Steady().time_since_epoch() + std::chrono::milliseconds(timeoutMs)).count()
                     : 0;
}

int Interrupt::Check(void* opaque) {
    auto* self = static_cast<Interrupt*>(opaque);
    // FFmpeg polls this callback during blocking input, and a result of 1 makes the call give up.
    // A stop request counts even when no deadline is set.
    if (self->stop.stop_requested()) return 1;
    const int64_t deadline = self->deadlineNs;
    return deadline != 0 && self->clock->Steady().time_since_epoch().count() > deadline ? 1 : 0;
}

std::unique_ptr<AVCodecContext, CodecCloser> TFXPlayer::Media::OpenDecoder(AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) return nullptr;
    std::unique_ptr<AVCodecContext, CodecCloser> ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) return nullptr;
    // The decoder needs the unit of the packet timestamps to work out frame times, and it must be
    // known before avcodec_open2.
    ctx->pkt_timebase = stream->time_base;
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        // Decoding threads by frames or slices, as many as the picture rate needs.
        AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        // A rate that is not usable becomes 0, for which DecoderThreadsFor assumes 30 pictures a
        // second. Likewise hardware_concurrency may return 0, which is raised to one core there.
        const double perSecond = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
        ctx->thread_count = DecoderThreadsFor(ctx->width, ctx->height, perSecond,
                                              static_cast<int>(std::thread::hardware_concurrency()));
        ctx->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    } else {
        // Sound decodes in a small share of a picture's time.
        ctx->thread_count = 1;
    }
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
    return ctx;
}

std::string TFXPlayer::Media::Open(const std::string& fileName, kav::win::Clock& clock, std::stop_token stop,
                                   int32_t timeoutMs) {
    interrupt.clock = &clock;
    interrupt.stop = stop;
    interrupt.timeoutMs = timeoutMs;
    AVFormatContext* raw = avformat_alloc_context();
    if (raw == nullptr) return "out of memory";
    // FFmpeg keeps the address of interrupt, so this object must stay where it is for as long as
    // the format context lives. The fields are filled in before, because opening the file already
    // calls Check.
    raw->interrupt_callback = {&Interrupt::Check, &interrupt};
    interrupt.Arm();
    int rc = avformat_open_input(&raw, fileName.c_str(), nullptr, nullptr);
    // avformat_open_input frees the context itself when it fails, so format takes ownership only
    // after success; owning it earlier would free it twice.
    if (rc < 0) return "cannot open " + fileName + ": " + AvError(rc);
    format.reset(raw);
    // Armed again so that reading the stream information gets the full timeout, not what opening
    // the file left over.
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
    // Some files do not begin at 0. PtsOf subtracts this offset and SeekTo adds it back.
    startTime = format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time;
    // Naming the video stream makes FFmpeg prefer sound that belongs to the same program as the
    // picture.
    audioStream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, videoStream, nullptr, 0);
    if (audioStream >= 0) {
        audio = OpenDecoder(format->streams[audioStream]);
        if (!audio || !OpenSound()) {
            // A file whose sound cannot be played still shows its pictures.
            audio.reset();
            audioStream = -1;
        }
    }
    // An empty string means success; every other return carries the error text.
    return {};
}

bool TFXPlayer::Media::OpenSound() {
    return resampler.Open(*audio) && sound.Open();
}

bool TFXPlayer::Media::BuildGraph(const std::string& filters, const AVFrame& frame) {
    graph.reset(avfilter_graph_alloc());
    // Both filter contexts belong to the graph just freed, so the old pointers must not remain.
    source = sink = nullptr;
    if (!graph) return false;
    // Frames enter with timestamps in the units of the video stream, so the source has to be told
    // the same time base.
    const AVRational tb = format->streams[videoStream]->time_base;
    char args[256];
    snprintf(args, sizeof args, "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=1/1", frame.width,
             frame.height, frame.format, tb.num, tb.den);
    if (avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), "in", args, nullptr,
                                     graph.get()) < 0 ||
        avfilter_graph_create_filter(&sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                     graph.get()) < 0) {
        return false;
    }
    // Whatever the filters do to size or format, the end of the chain restores it: for 1920 x
    // 1080, "yadif" becomes "yadif,scale=1920:1080,format=yuv420p".
    const std::string chain =
        filters + ",scale=" + std::to_string(width) + ":" + std::to_string(height) + ",format=yuv420p";
    AVFilterInOut* outputs = avfilter_inout_alloc();
    AVFilterInOut* inputs = avfilter_inout_alloc();
    // The names are seen from outside the chain: the source's output feeds the chain's open input,
    // called in, and the sink's input takes its open output, called out.
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink;
    int rc = avfilter_graph_parse_ptr(graph.get(), chain.c_str(), &inputs, &outputs, nullptr);
    // Parsing updates both lists to what is still unconnected, so they are freed here before rc is
    // looked at, on success and failure alike.
    avfilter_inout_free(&inputs);
    avfilter_inout_free(&outputs);
    if (rc < 0 || avfilter_graph_config(graph.get(), nullptr) < 0) return false;
    // Noted only once the graph is configured: these are the frame properties it was built for.
    graphWidth = frame.width;
    graphHeight = frame.height;
    graphFormat = frame.format;
    return true;
}

const AVFrame* TFXPlayer::Media::Scale(const AVFrame& frame) {
    // sws_getCachedContext returns the same context while the parameters match and otherwise frees
    // it and makes a new one. release gives it up first, so that reset does not free it a second
    // time.
    scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height,
                                      static_cast<AVPixelFormat>(frame.format), width, height,
                                      AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler) return nullptr;
    // A picture handed on before may still be held by whoever kept it (TFXPicture::owner): the next one
    // then goes into buffers of its own.
    if (converted->width != width || converted->height != height || converted->format != AV_PIX_FMT_YUV420P ||
        !av_frame_is_writable(converted.get())) {
        // This drops only our reference; a holder of the earlier picture keeps its buffers.
        av_frame_unref(converted.get());
        converted->width = width;
        converted->height = height;
        converted->format = AV_PIX_FMT_YUV420P;
        if (av_frame_get_buffer(converted.get(), 0) < 0) return nullptr;
    }
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, converted->data,
              converted->linesize);
    // sws_scale converts pixels only, so the times are carried over by hand for PtsOf. The
    // returned frame remains owned by this object and is reused by the next call.
    converted->best_effort_timestamp = frame.best_effort_timestamp;
    converted->pts = frame.pts;
    return converted.get();
}

void TFXPlayer::Media::QueueSound(const AVFrame* frame, int volume) {
    const std::vector<float> out = resampler.Convert(*frame);
    if (out.empty()) return;
    sound.Queue(out, volume);
    // The samples are interleaved, so dividing by the channels gives the sample frames. At a rate
    // of 48000, for example, 960 of them move the end 20000 microseconds past pts.
    const int64_t got = static_cast<int64_t>(out.size() / kAudioOutChannels);
    const int64_t pts = PtsOf(*frame, audioStream);
    if (pts >= 0) audioEndPts = pts + got * 1000000 / kAudioOutRate;
}

std::optional<int64_t> TFXPlayer::Media::AudioClock() const {
    if (!sound.IsOpen() || audioEndPts < 0) return std::nullopt;
    const uint32_t queued = sound.QueuedBytes();
    // With nothing queued there is no playing sound to measure by, so the caller gets no clock
    // rather than a position that stands still.
    if (queued == 0) return std::nullopt;
    // The sound now playing lies before the end of the queue by the duration still waiting: an end
    // of 5000000 with 200 ms queued gives 4800000. The cast keeps the product from overflowing 32
    // bits.
    return audioEndPts - static_cast<int64_t>(queued) * 1000000 / (kAudioOutRate * kAudioOutFrameBytes);
}

int64_t TFXPlayer::Media::PtsOf(const AVFrame& frame, int stream) const {
    const int64_t ts =
        frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    // Minus one stands for no timestamp. A frame from before startTime also comes out negative, so
    // callers have to test for a value below zero.
    if (ts == AV_NOPTS_VALUE) return -1;
    // With a time base of 1/90000, a timestamp of 180000 is 2000000 microseconds; a startTime of
    // 500000 leaves 1500000.
    return av_rescale_q(ts, format->streams[stream]->time_base, AVRational{1, AV_TIME_BASE}) - startTime;
}

void TFXPlayer::Media::SeekTo(int64_t target, bool backward) {
    interrupt.Arm();
    // Stream -1 makes FFmpeg take the target in AV_TIME_BASE units, the same microseconds PtsOf
    // returns, once the start offset is added.
    av_seek_frame(format.get(), -1, target + startTime, backward ? AVSEEK_FLAG_BACKWARD : 0);
    // The decoders still hold frames and references from the old position, which would otherwise
    // come out after the jump.
    avcodec_flush_buffers(video.get());
    if (audio) avcodec_flush_buffers(audio.get());
    sound.Clear();
    // Until QueueSound meets a new timestamp AudioClock returns nothing, since the old end no
    // longer fits the position.
    audioEndPts = -1;
    // Filters can hold earlier pictures too, so the graph is thrown away and BuildGraph must run
    // again before filtering goes on.
    graph.reset();
}

}  // namespace kav::playcontrol
