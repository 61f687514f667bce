/*
 * Reads facts about a media source through FFmpeg and, for a file, also decodes its first video
 * picture into a QImage. The public functions share OpenSource and SetVideoStream; the two that
 * only read facts run under a deadline, while the picture function does not. Results are gathered
 * in a local object and copied out after a successful open, so a source that cannot be opened
 * leaves the caller's info untouched. FFmpeg objects are held by unique_ptr, which makes early
 * returns release them.
 */
#include "player/foundation/media/media_info.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QFont>
#include <QPainter>

#include <cmath>
#include <memory>

namespace kav::foundation {
namespace {

// A stream rate of this many frames per second or more is not trusted for size and bit rates.
constexpr int64_t kMaxTrustedFrameRate = 100;
// GDI's 12 point text at 96 dots per inch.
constexpr int kErrorTextPixels = 16;

// FFmpeg's closing call wants the address of a pointer so that it can null it; the by-value
// parameter serves for that.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;

struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScaleFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// FFmpeg polls this during blocking input and output, and a non-zero result aborts the operation.
// The context stores only the pointer, so the deadline must outlive it.
int InterruptWhenExpired(void* opaque) {
    return static_cast<const ReadDeadline*>(opaque)->Expired() ? 1 : 0;
}

// Opens and probes a source; nothing when it cannot. With a deadline, every blocking wait of the
// demuxer gives up once it has passed.
// With `protocols`, only those protocols may be opened, by the source or by anything it leads to.
FormatPtr OpenSource(const std::string& source, ReadDeadline* deadline, const char* protocols = nullptr) {
    AVFormatContext* context = avformat_alloc_context();
    if (!context) return nullptr;
    // Set before opening, so that the opening itself is covered too. That is why the context is
    // allocated by hand.
    if (deadline) context->interrupt_callback = AVIOInterruptCB{&InterruptWhenExpired, deadline};
    AVDictionary* options = nullptr;
    if (protocols) av_dict_set(&options, "protocol_whitelist", protocols, 0);
    const int opened = avformat_open_input(&context, source.c_str(), nullptr, &options);  // frees context
    // The open call leaves the options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (opened < 0) return nullptr;
    // Ownership starts only here: a failed open has already freed the context, and an earlier
    // owner would free it twice.
    FormatPtr format(context);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) return nullptr;
    return format;
}

// Whole thousands, rounded down: 1999 gives 1 and 999 gives 0. Unknown or negative rates give 0.
int64_t Kbits(int64_t bitsPerSecond) {
    return bitsPerSecond < 1 ? 0 : bitsPerSecond / 1000;
}

int64_t SourceSize(AVFormatContext* format) {
    // Some formats do their own input and have no byte stream. avio_size is negative when the size
    // cannot be told; both cases give 0.
    if (!format->pb) return 0;
    const int64_t size = avio_size(format->pb);
    return size < 0 ? 0 : size;
}

// Prefers the average rate and falls back to r_frame_rate when the average is unset. If that has a
// zero denominator too, the result is 0.
int64_t StreamFrameRate(const AVStream* stream) {
    const AVRational rate = stream->avg_frame_rate.den != 0 && stream->avg_frame_rate.num != 0
                                ? stream->avg_frame_rate
                                : stream->r_frame_rate;
    return RoundFrameRate(rate.num, rate.den);
}

double StreamRotation(const AVStream* stream) {
    size_t size = 0;
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t)) return 0;
    // The angle of the display matrix, as a stream's "rotate" tag states it, in 0..360.
    const double angle = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    // A matrix that cannot be inverted has no angle and yields NaN.
    if (std::isnan(angle)) return 0;
    double degrees = std::fmod(std::round(angle), 360.0);
    if (degrees < 0) degrees += 360.0;
    // Turns minus zero into plain zero: an angle of -0.4 rounds to -0.0, which the test for
    // negatives does not catch.
    return degrees == 0 ? 0 : degrees;
}

void SetVideoStream(AVFormatContext* format, const AVStream* stream, Out_mediaInfo& info, bool withRotation) {
    info.frameRate = StreamFrameRate(stream);
    // The rate is already rounded, so 99.6 counts as 100 and stops here. The rate itself is
    // stored; the other fields keep what they held.
    if (info.frameRate >= kMaxTrustedFrameRate) return;
    info.videoBitRate = Kbits(stream->codecpar->bit_rate);
    info.width = stream->codecpar->width;
    info.height = stream->codecpar->height;
    if (withRotation) info.rotation = StreamRotation(stream);
    info.fileSize = SourceSize(format);
}

QImage ErrorPicture(int32_t width, int32_t height) {
    // At least one pixel each way, since a painter cannot work on an empty image.
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    QFont font("Tahoma");
    font.setPixelSize(kErrorTextPixels);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Error open file"));
    return picture;
}

// Reads packets of `streamIndex` until one frame decodes; nothing when none does.
std::unique_ptr<AVFrame, FrameFreer> DecodeFirstFrame(AVFormatContext* format, int streamIndex) {
    const AVStream* stream = format->streams[streamIndex];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return nullptr;
    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    if (!packet || !frame) return nullptr;
    bool draining = false;
    while (true) {
        // Asks for a frame before feeding more, because one packet may give none and a decoder may
        // hold frames back. EAGAIN means that it needs input.
        const int received = avcodec_receive_frame(decoder.get(), frame.get());
        if (received == 0) return frame;
        if (received != AVERROR(EAGAIN) || draining) return nullptr;
        const int read = av_read_frame(format, packet.get());
        if (read < 0) {
            // End of file and read errors are treated alike: the null packet tells the decoder to
            // hand out what it still holds. The flag makes a further EAGAIN end the loop.
            draining = true;
            avcodec_send_packet(decoder.get(), nullptr);
            continue;
        }
        // The send result is not checked, so a packet the decoder rejects is passed over and the
        // next one is tried.
        if (packet->stream_index == streamIndex) avcodec_send_packet(decoder.get(), packet.get());
        // Every packet read holds a reference, those of other streams included, and must be
        // released before the next read.
        av_packet_unref(packet.get());
    }
}

QImage FrameToPicture(const AVFrame* frame) {
    if (frame->width <= 0 || frame->height <= 0) return {};
    // Source and target sizes are equal, so only the pixel format changes. BGRA bytes are the
    // memory layout of Format_RGB32 on little-endian machines.
    std::unique_ptr<SwsContext, ScaleFreer> scaler(
        sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                       frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler) return {};
    QImage picture(frame->width, frame->height, QImage::Format_RGB32);
    if (picture.isNull()) return {};
    uint8_t* planes[4] = {picture.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(picture.bytesPerLine()), 0, 0, 0};
    // Fewer rows than the frame has means a partial picture, which is dropped.
    if (sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) !=
        frame->height)
        return {};
    return picture;
}

}  // namespace

int64_t RoundFrameRate(int num, int den) {
    if (den == 0) return 0;
    // Halves go to the even number in the default rounding mode: 30000/1001 gives 30, but 25/2 =
    // 12.5 gives 12.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(num) / den));
}

namespace {

bool ReadMediaInfo(const std::string& source, Out_mediaInfo& info, win::Clock& clock, const char* protocols) {
    // Declared before the format, so it is destroyed after it; closing the source may still call
    // the interrupt callback.
    ReadDeadline deadline(clock, kMediaReadTimeout);
    const FormatPtr format = OpenSource(source, &deadline, protocols);
    if (!format) return false;
    Out_mediaInfo result;
    // An unknown duration is -1 here but 0 in GetVideoInfoAndFirstFrame. Known ones are in
    // FFmpeg's microsecond units.
    result.duration = format->duration == AV_NOPTS_VALUE ? -1 : format->duration;
    bool audio = false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            SetVideoStream(format.get(), stream, result, false);
        } else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            // With several audio streams the last one's bit rate stands.
            result.audioBitRate = Kbits(stream->codecpar->bit_rate);
            audio = true;
        }
    }
    result.hasAudio = audio;
    info = result;
    return true;
}

}  // namespace

bool GetMediaFileInfo(const std::string& source, Out_mediaInfo& info, win::Clock& clock) {
    return ReadMediaInfo(source, info, clock, nullptr);
}

bool GetStreamMediaInfo(const std::string& address, Out_mediaInfo& info, win::Clock& clock) {
    return ReadMediaInfo(address, info, clock, kStreamProtocols);
}

QImage GetVideoInfoAndFirstFrame(const std::filesystem::path& file, int32_t width, int32_t height,
                                 Out_mediaInfo& info) {
    const FormatPtr format = OpenSource(file.string(), nullptr);
    if (!format) return {};
    Out_mediaInfo result;
    result.duration = format->duration == AV_NOPTS_VALUE ? 0 : format->duration;
    int videoIndex = -1;
    bool audio = false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        // Only the first video stream counts, both for the facts and for the picture.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && videoIndex < 0) {
            videoIndex = static_cast<int>(i);
            SetVideoStream(format.get(), stream, result, true);
        } else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            result.audioBitRate = Kbits(stream->codecpar->bit_rate);
            audio = true;
        }
    }
    result.hasAudio = audio;
    // Stored before decoding, so the caller has the facts even when the returned picture is empty
    // because there is no video or no frame decodes.
    info = result;
    if (videoIndex < 0) return {};
    const auto frame = DecodeFirstFrame(format.get(), videoIndex);
    if (!frame) return {};
    QImage picture = FrameToPicture(frame.get());
    if (picture.isNull()) {
        // A frame that decodes but cannot be converted drops the facts read so far. The requested
        // width and height, used only here, size the error picture and go into the info.
        info = Out_mediaInfo{};
        info.width = width;
        info.height = height;
        return ErrorPicture(width, height);
    }
    return picture;
}

}  // namespace kav::foundation
