#pragma once
// One open capture stream: the samples of a video input as the device hands them out (packed YUV
// rows or MJPEG pictures), read with a bounded wait. The V4L2 devices are opened through libavdevice;
// the same reader opens a recorded clip, so that a clip stands in for a device wherever one is needed.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kav::controllers {

// The four-character code of a format, first character in the lowest byte; 0 for uncompressed RGB.
constexpr uint32_t MakeFourCc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}
inline constexpr uint32_t kFourCcYuy2 = MakeFourCc('Y', 'U', 'Y', '2');
inline constexpr uint32_t kFourCcYuyv = MakeFourCc('Y', 'U', 'Y', 'V');
inline constexpr uint32_t kFourCcYunv = MakeFourCc('Y', 'U', 'N', 'V');
inline constexpr uint32_t kFourCcUyvy = MakeFourCc('U', 'Y', 'V', 'Y');
inline constexpr uint32_t kFourCcYvyu = MakeFourCc('Y', 'V', 'Y', 'U');
inline constexpr uint32_t kFourCcMjpg = MakeFourCc('M', 'J', 'P', 'G');

// The code as text, up to its first zero byte ("RGB" for 0).
std::string FourCcText(uint32_t fourcc);

// What the stream delivers.
struct CaptureStreamInfo {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t fourcc = 0;
    // Time between two frames of a recorded clip; zero for a live device, which paces itself.
    std::chrono::microseconds framePeriod{0};
};

class CaptureSource {
  public:
    enum class ReadResult { Sample, TimedOut, Ended };

    virtual ~CaptureSource() = default;
    virtual const CaptureStreamInfo& Info() const = 0;
    // Waits at most `timeout` for the next sample and puts its bytes into `sample`. Ended: the device
    // is gone or failed; nothing more will come.
    virtual ReadResult Read(std::vector<uint8_t>& sample, std::chrono::milliseconds timeout) = 0;
};

// Opens `url` through libavformat: with `inputFormat` "video4linux2" a V4L2 device node, with an empty
// one a media file (a recorded clip, read in a loop). `options` go to the demuxer (video_size,
// input_format, channel, standard, ...). Null with `error` set when it cannot be opened or holds no
// video stream.
std::unique_ptr<CaptureSource> OpenAvCaptureSource(const std::string& url, const std::string& inputFormat,
                                                   const std::map<std::string, std::string>& options,
                                                   std::string& error);

}  // namespace kav::controllers
