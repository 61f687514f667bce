/*
 * Converts capture samples to 32-bit pixels of the same width and height. Decode chooses the path
 * by the four-character code: packed YUV rows go straight to Convert, while an MJPEG picture is
 * first decoded by DecodeJpeg, whose frame then goes through the same Convert. The codec, frame,
 * packet and scaling context are made when first needed and kept in Impl for later samples, so
 * calls on one decoder must not overlap.
 */
#include "player/controllers/capture/frame_decoder.h"

#include "player/controllers/capture/capture_source.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace kav::controllers {

namespace {

// YUYV and YUNV are other codes for the YUY2 byte order. AV_PIX_FMT_NONE is how Supports and
// Decode recognise a code without a packed layout.
AVPixelFormat PackedFormatOf(uint32_t fourcc) {
    switch (fourcc) {
        case kFourCcYuy2:
        case kFourCcYuyv:
        case kFourCcYunv:
            return AV_PIX_FMT_YUYV422;
        case kFourCcUyvy:
            return AV_PIX_FMT_UYVY422;
        case kFourCcYvyu:
            return AV_PIX_FMT_YVYU422;
        default:
            return AV_PIX_FMT_NONE;
    }
}

}  // namespace

struct FrameDecoder::Impl {
    AVCodecContext* jpeg = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* sws = nullptr;

    ~Impl() {
        sws_freeContext(sws);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&jpeg);
    }

    bool Convert(AVPixelFormat from, int width, int height, const uint8_t* const planes[],
                 const int strides[], uint8_t* dst, int dstPitch) {
        // Returns the same context while size and format stay the same; otherwise it frees the old
        // one and makes another. The result must therefore replace sws even when it is null.
        sws = sws_getCachedContext(sws, width, height, from, width, height, AV_PIX_FMT_BGR0,
                                   SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        if (!sws) return false;
        uint8_t* dstPlanes[4] = {dst, nullptr, nullptr, nullptr};
        const int dstStrides[4] = {dstPitch, 0, 0, 0};
        // The return value is the number of rows written, so a partly converted picture counts as
        // a failure.
        return sws_scale(sws, planes, strides, 0, height, dstPlanes, dstStrides) == height;
    }

    bool DecodeJpeg(int width, int height, const uint8_t* data, size_t size, uint8_t* dst, int dstPitch) {
        if (!jpeg) {
            const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MJPEG);
            if (!codec) return false;
            jpeg = avcodec_alloc_context3(codec);
            if (!jpeg || avcodec_open2(jpeg, codec, nullptr) < 0) {
                // Also sets jpeg back to null, so the next sample tries to open the decoder again.
                avcodec_free_context(&jpeg);
                return false;
            }
            frame = av_frame_alloc();
            packet = av_packet_alloc();
        }
        if (!frame || !packet) return false;
        // The packet borrows the caller's bytes for the length of the send and owns nothing. The
        // pointer is cleared right afterwards, so the kept packet does not refer to memory the
        // caller may free.
        packet->data = const_cast<uint8_t*>(data);
        packet->size = static_cast<int>(size);
        const bool sent = avcodec_send_packet(jpeg, packet) >= 0;
        packet->data = nullptr;
        packet->size = 0;
        if (!sent || avcodec_receive_frame(jpeg, frame) < 0) return false;
        // A picture of another size than the stream's is not this stream's frame.
        const bool fits = frame->width == width && frame->height == height;
        const bool ok = fits && Convert(static_cast<AVPixelFormat>(frame->format), width, height, frame->data,
                                        frame->linesize, dst, dstPitch);
        av_frame_unref(frame);
        return ok;
    }
};

FrameDecoder::FrameDecoder() : impl_(std::make_unique<Impl>()) {}
FrameDecoder::~FrameDecoder() = default;

bool FrameDecoder::Supports(uint32_t fourcc) {
    return fourcc == kFourCcMjpg || PackedFormatOf(fourcc) != AV_PIX_FMT_NONE;
}

bool FrameDecoder::Decode(uint32_t fourcc, int width, int height, const uint8_t* data, size_t size,
                          uint8_t* dst, int dstPitch) {
    if (width <= 0 || height <= 0 || !data || !dst) return false;
    if (fourcc == kFourCcMjpg) return impl_->DecodeJpeg(width, height, data, size, dst, dstPitch);
    const AVPixelFormat packed = PackedFormatOf(fourcc);
    if (packed == AV_PIX_FMT_NONE) return false;
    // Packed 4:2:2 takes two bytes a pixel: 640 x 480 needs 614400. Extra bytes at the end are
    // ignored.
    if (size < static_cast<size_t>(width) * height * 2) return false;
    const uint8_t* planes[4] = {data, nullptr, nullptr, nullptr};
    // Rows are taken as lying back to back without padding, 1280 bytes apart for a width of 640.
    const int strides[4] = {width * 2, 0, 0, 0};
    return impl_->Convert(packed, width, height, planes, strides, dst, dstPitch);
}

}  // namespace kav::controllers
