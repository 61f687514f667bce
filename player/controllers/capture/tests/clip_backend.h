#pragma once
// Test stand-ins for capture devices: a small clip made with the ffmpeg command line (a 4:3 picture of
// four flat quadrants, as YUYV rows or MJPEG pictures), and a backend whose one device is that clip,
// opened through the same reader as a V4L2 node. A device can be told to stop delivering after a number
// of samples, as a camera pulled from its port does.
#include <QProcess>
#include <QStringList>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player/controllers/capture/capture_backend.h"

namespace kav::controllers::testing {

// The clip's quadrants (straight RGB): top-left, top-right, bottom-left, bottom-right.
inline constexpr uint32_t kQuadrants[4] = {0xC02020u, 0x2040C0u, 0x30B040u, 0xE0E0E0u};

// Makes `file` (640 x 480, 10 frames at 25 per second) in "yuyv" (rawvideo in NUT) or "mjpeg" (AVI).
inline bool MakeClip(const std::filesystem::path& file, const std::string& kind, int width = 640,
                     int height = 480) {
    const int hw = width / 2, hh = height / 2;
    auto colour = [](uint32_t c) { return QString("0x%1").arg(c, 6, 16, QChar('0')); };
    const QString graph =
        QString(
            "color=c=%1:s=%2x%3:r=25,drawbox=x=%4:y=0:w=%4:h=%5:c=%6:t=fill,"
            "drawbox=x=0:y=%5:w=%4:h=%5:c=%7:t=fill,drawbox=x=%4:y=%5:w=%4:h=%5:c=%8:t=fill")
            .arg(colour(kQuadrants[0]))
            .arg(width)
            .arg(height)
            .arg(hw)
            .arg(hh)
            .arg(colour(kQuadrants[1]), colour(kQuadrants[2]), colour(kQuadrants[3]));
    QStringList args{"-hide_banner", "-loglevel", "error", "-y",        "-f",
                     "lavfi",        "-i",        graph,   "-frames:v", "10"};
    if (kind == "yuyv") {
        args << "-c:v"
             << "rawvideo"
             << "-pix_fmt"
             << "yuyv422"
             << "-f"
             << "nut";
    } else {
        args << "-c:v"
             << "mjpeg"
             << "-q:v"
             << "1"
             << "-pix_fmt"
             << "yuvj422p"
             << "-f"
             << "avi";
    }
    args << QString::fromStdString(file.string());
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg", args);
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 && std::filesystem::exists(file);
}

// Stops delivering after `limit` samples (0: never).
class LimitedSource final : public CaptureSource {
  public:
    LimitedSource(std::unique_ptr<CaptureSource> inner, int limit)
        : inner_(std::move(inner)), limit_(limit) {}
    const CaptureStreamInfo& Info() const override { return inner_->Info(); }
    ReadResult Read(std::vector<uint8_t>& sample, std::chrono::milliseconds timeout) override {
        if (limit_ > 0 && count_ >= limit_) return ReadResult::Ended;
        const ReadResult r = inner_->Read(sample, timeout);
        if (r == ReadResult::Sample) ++count_;
        return r;
    }

  private:
    std::unique_ptr<CaptureSource> inner_;
    int limit_;
    int count_ = 0;
};

// Makes `file`: one second of a 440 Hz tone as 16-bit PCM in a WAV file.
inline bool MakeToneClip(const std::filesystem::path& file) {
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                     "sine=frequency=440:duration=1", "-c:a", "pcm_s16le",
                                     QString::fromStdString(file.string())});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 && std::filesystem::exists(file);
}

class ClipBackend final : public CaptureBackend {
  public:
    ClipBackend(std::string name, std::filesystem::path clip, int endAfter = 0,
                std::filesystem::path sound = {})
        : name_(std::move(name)), clip_(std::move(clip)), endAfter_(endAfter), sound_(std::move(sound)) {}
    std::optional<AudioInput> AudioOf(const CaptureDeviceEntry&) const override {
        if (sound_.empty()) return std::nullopt;
        return AudioInput{"", sound_.string()};
    }
    std::vector<CaptureDeviceEntry> Devices() const override { return {{name_, clip_.string()}}; }
    std::vector<TFormatInfo> Formats(const CaptureDeviceEntry&) const override { return {}; }
    std::vector<std::string> Standards(const CaptureDeviceEntry&) const override { return {}; }
    std::unique_ptr<CaptureSource> Open(const CaptureDeviceEntry& device, const CaptureOpenRequest&,
                                        std::string& error) const override {
        ++opened;
        auto source = OpenAvCaptureSource(device.node, "", {}, error);
        if (!source) return nullptr;
        return std::make_unique<LimitedSource>(std::move(source), endAfter_);
    }
    mutable std::atomic<int> opened{0};

  private:
    std::string name_;
    std::filesystem::path clip_;
    int endAfter_;
    std::filesystem::path sound_;
};

}  // namespace kav::controllers::testing
