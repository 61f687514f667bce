/*
 * Opens a video input through libavformat, either a live device through a named input format or a
 * recorded clip, and hands out the bytes of its video stream one packet at a time.
 * OpenAvCaptureSource does the steps that can fail, then passes the opened context to an
 * AvCaptureSource, which owns it from then on and closes it in its destructor. The live flag, set
 * when an input format is named, decides the non-blocking open, the frame period and whether the
 * end of the data rewinds. Read reuses one packet and takes no lock, so calls on one source must
 * not overlap.
 */
#include "player/controllers/capture/capture_source.h"

#include <mutex>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/pixdesc.h>
}

namespace kav::controllers {

// Takes the lowest byte first: 0x47504A4D gives 4D, 4A, 50, 47, which is "MJPG".
std::string FourCcText(uint32_t fourcc) {
    if (fourcc == 0) return "RGB";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

namespace {

using namespace std::chrono_literals;

// A live device with no sample ready answers at once; the reader looks again after this pause.
constexpr auto kRetryStep = 5ms;

// Raw video is named by its pixel layout, not by the container's tag, so the same layout gets the
// same code from a device and from a clip. Layouts outside the switch, and other codecs, keep
// their tag.
uint32_t FourCcOf(const AVCodecParameters& par) {
    if (par.codec_id == AV_CODEC_ID_MJPEG) return kFourCcMjpg;
    if (par.codec_id == AV_CODEC_ID_RAWVIDEO) {
        switch (static_cast<AVPixelFormat>(par.format)) {
            case AV_PIX_FMT_YUYV422:
                return kFourCcYuy2;
            case AV_PIX_FMT_UYVY422:
                return kFourCcUyvy;
            case AV_PIX_FMT_YVYU422:
                return kFourCcYvyu;
            case AV_PIX_FMT_BGR24:
                return 0;
            default:
                break;
        }
    }
    return par.codec_tag;
}

class AvCaptureSource final : public CaptureSource {
  public:
    AvCaptureSource(AVFormatContext* ctx, int stream, bool live) : ctx_(ctx), stream_(stream), live_(live) {
        const AVStream* s = ctx_->streams[stream_];
        info_.width = s->codecpar->width;
        info_.height = s->codecpar->height;
        info_.fourcc = FourCcOf(*s->codecpar);
        if (!live_) {
            // An average rate of 0 falls back to r_frame_rate, and an unusable one to 25/1, a
            // period of 40000 microseconds. A rate of 30000/1001 gives 33366; the 64-bit constant
            // keeps the product from overflowing.
            AVRational rate = s->avg_frame_rate.num > 0 ? s->avg_frame_rate : s->r_frame_rate;
            if (rate.num <= 0 || rate.den <= 0) rate = {25, 1};
            info_.framePeriod = std::chrono::microseconds(int64_t{1000000} * rate.den / rate.num);
        }
        packet_ = av_packet_alloc();
    }
    ~AvCaptureSource() override {
        av_packet_free(&packet_);
        avformat_close_input(&ctx_);
    }
    AvCaptureSource(const AvCaptureSource&) = delete;
    AvCaptureSource& operator=(const AvCaptureSource&) = delete;

    const CaptureStreamInfo& Info() const override { return info_; }

    ReadResult Read(std::vector<uint8_t>& sample, std::chrono::milliseconds timeout) override {
        if (!packet_) return ReadResult::Ended;
        // Checked after a read that found nothing, so even a zero timeout makes one attempt and
        // can return a sample.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        bool rewound = false;
        for (;;) {
            const int rc = av_read_frame(ctx_, packet_);
            if (rc >= 0) {
                // Packets of other streams, such as a clip's sound, are dropped and the next one
                // is read at once.
                if (packet_->stream_index == stream_ && packet_->size > 0) {
                    sample.assign(packet_->data, packet_->data + packet_->size);
                    av_packet_unref(packet_);
                    return ReadResult::Sample;
                }
                av_packet_unref(packet_);
                continue;
            }
            if (rc == AVERROR(EAGAIN)) {
                if (std::chrono::steady_clock::now() >= deadline) return ReadResult::TimedOut;
                std::this_thread::sleep_for(kRetryStep);
                continue;
            }
            // A clip plays in a loop; a device that stops answering has gone.
            if (rc == AVERROR_EOF && !live_ && !rewound) {
                // One rewind per call: a clip that yields no video packet after the seek ends here
                // instead of looping forever.
                rewound = true;
                if (av_seek_frame(ctx_, stream_, 0, AVSEEK_FLAG_BACKWARD) >= 0) continue;
            }
            return ReadResult::Ended;
        }
    }

  private:
    AVFormatContext* ctx_;
    int stream_;
    bool live_;
    AVPacket* packet_ = nullptr;
    CaptureStreamInfo info_;
};

std::string AvErrorText(int rc) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, text, sizeof text);
    return text;
}

}  // namespace

std::unique_ptr<CaptureSource> OpenAvCaptureSource(const std::string& url, const std::string& inputFormat,
                                                   const std::map<std::string, std::string>& options,
                                                   std::string& error) {
    // Device input formats are found by name after this registration; call_once lets several
    // threads open sources at the same time.
    static std::once_flag registered;
    std::call_once(registered, [] { avdevice_register_all(); });
    const AVInputFormat* format = nullptr;
    if (!inputFormat.empty()) {
        format = av_find_input_format(inputFormat.c_str());
        if (!format) {
            error = "no input format " + inputFormat;
            return nullptr;
        }
    }
    AVDictionary* dict = nullptr;
    for (const auto& [key, value] : options)
        av_dict_set(&dict, key.c_str(), value.c_str(), 0);
    AVFormatContext* ctx = avformat_alloc_context();
    const bool live = format != nullptr;
    // A live device must never hold the reader: it answers at once when no sample is ready.
    if (live) ctx->flags |= AVFMT_FLAG_NONBLOCK;
    // On failure this call frees the context itself, which is why the next error path does not
    // close it while the later ones do. Options the demuxer did not take stay in the dictionary
    // and are freed with it, unreported.
    int rc = avformat_open_input(&ctx, url.c_str(), format, &dict);
    av_dict_free(&dict);
    if (rc < 0) {
        error = url + ": " + AvErrorText(rc);
        return nullptr;
    }
    // Probing reads ahead in the clip to fill in the codec parameters and frame rate that the
    // source's constructor uses.
    if (!live && (rc = avformat_find_stream_info(ctx, nullptr)) < 0) {
        error = url + ": " + AvErrorText(rc);
        avformat_close_input(&ctx);
        return nullptr;
    }
    const int stream = av_find_best_stream(ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream < 0) {
        error = url + ": no video stream";
        avformat_close_input(&ctx);
        return nullptr;
    }
    return std::make_unique<AvCaptureSource>(ctx, stream, live);
}

}  // namespace kav::controllers
