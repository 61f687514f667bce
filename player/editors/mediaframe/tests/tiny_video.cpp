/*
 * Encodes a short, plain red MPEG-4 video into an AVI file with FFmpeg, giving tests a real video
 * without a stored sample. WriteTinyVideo sets up muxer and encoder, sends the frames one by one
 * and lets Drain move finished packets into the file. The header must be written before the first
 * packet and the trailer after the last. Any failing step returns false, and the owning pointers
 * release what was built so far.
 */
#include "player/editors/mediaframe/tests/tiny_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <memory>

namespace kav::editors::mediaframe::testing {
namespace {

struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
// Freeing the context does not close its file, so that comes first; pb is still null if setup
// failed before avio_open.
struct OutputFree {
    void operator()(AVFormatContext* f) const {
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

bool Drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet) {
    for (;;) {
        const int got = avcodec_receive_packet(codec, packet);
        // Both are normal ends: the encoder wants another frame, or it has been flushed
        // completely.
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
        if (got < 0) return false;
        // Writing the header may change the stream's time base, so timestamps are converted from
        // the encoder's 1/25 second ticks.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
}

}  // namespace

bool WriteTinyVideo(const std::filesystem::path& file, int width, int height, int frames) {
    AVFormatContext* raw = nullptr;
    if (avformat_alloc_output_context2(&raw, nullptr, "avi", file.c_str()) < 0) return false;
    std::unique_ptr<AVFormatContext, OutputFree> format(raw);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder) return false;
    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    std::unique_ptr<AVCodecContext, CodecFree> codec(avcodec_alloc_context3(encoder));
    if (!stream || !codec) return false;
    codec->width = width;
    codec->height = height;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = AVRational{1, 25};
    codec->framerate = AVRational{25, 1};
    codec->gop_size = 1;
    codec->bit_rate = 200000;
    // Has to be set before the encoder is opened, since its headers are produced there.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0) return false;
    if (avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0) return false;
    stream->time_base = codec->time_base;
    if (avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(format.get(), nullptr) < 0) return false;

    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0) return false;
    for (int i = 0; i < frames; ++i) {
        // The encoder may still hold the buffer of the previous frame.
        if (av_frame_make_writable(frame.get()) < 0) return false;
        for (int plane = 0; plane < 3; ++plane) {
            // Colour planes have half the rows, rounded up: 48 gives 24, and 47 also gives 24.
            const int rows = plane == 0 ? height : (height + 1) / 2;
            const int value = plane == 0 ? 81 : (plane == 1 ? 90 : 240);  // red
            for (int y = 0; y < rows; ++y)
                std::fill_n(frame->data[plane] + y * frame->linesize[plane], frame->linesize[plane], value);
        }
        frame->pts = i;
        if (avcodec_send_frame(codec.get(), frame.get()) < 0) return false;
        if (!Drain(codec.get(), format.get(), stream, packet.get())) return false;
    }
    // A null frame starts the flush, so Drain can fetch packets the encoder held back.
    avcodec_send_frame(codec.get(), nullptr);
    if (!Drain(codec.get(), format.get(), stream, packet.get())) return false;
    return av_write_trailer(format.get()) == 0;
}

}  // namespace kav::editors::mediaframe::testing
