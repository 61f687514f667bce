#pragma once
// What a video, audio or stream source holds, read from its head with the FFmpeg libraries, and
// the first video frame of a file.
#include <QImage>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/win/clock.h"

namespace kav::foundation {

struct Out_mediaInfo {
    int32_t width = 0;  // frame size in pixels
    int32_t height = 0;
    int64_t fileSize = 0;      // bytes, as the demuxer reports it (0 when it cannot tell)
    int64_t frameRate = 0;     // frames per second, rounded to the nearest integer, halves to even
    int64_t duration = 0;      // microseconds
    int64_t videoBitRate = 0;  // kbit/s
    int64_t audioBitRate = 0;  // kbit/s
    bool hasAudio = false;
    double rotation = 0;  // degrees the video stream declares (its "rotate" tag), 0..360
    friend bool operator==(const Out_mediaInfo&, const Out_mediaInfo&) = default;
};

// How long opening a source may block before it gives up (a network address that never answers).
inline constexpr std::chrono::milliseconds kMediaReadTimeout{120000};

// A deadline on the injected clock, polled by the demuxer while it waits for data.
class ReadDeadline {
  public:
    ReadDeadline(win::Clock& clock, win::Clock::Duration timeout)
        : clock_(clock), deadline_(clock.Steady() + timeout) {}
    bool Expired() const { return clock_.Steady() >= deadline_; }

  private:
    win::Clock& clock_;
    std::chrono::steady_clock::time_point deadline_;
};

// Opens `source` (a file name or a stream address), giving up after kMediaReadTimeout on `clock`.
// True with `info` filled afresh when it opened; false with `info` untouched otherwise. Every video
// stream in order sets the frame rate and, when that is below 100, size, bit rate and file size, so
// the last one wins; every audio stream sets the audio bit rate. Duration -1 when unknown.
bool GetMediaFileInfo(const std::string& source, Out_mediaInfo& info, win::Clock& clock = win::SystemClock());

// The protocols a stream address may use, also for whatever a playlist or session it opens leads to.
inline constexpr const char* kStreamProtocols =
    "http,https,tls,tcp,udp,rtp,rtsp,rtsps,rtmp,rtmps,hls,crypto,httpproxy";
// GetMediaFileInfo for a network stream: nothing but kStreamProtocols is opened (no local files, no
// concatenation or other readers of local data), with the same read time-out.
bool GetStreamMediaInfo(const std::string& address, Out_mediaInfo& info,
                        win::Clock& clock = win::SystemClock());

// Fills `info` afresh from the first video stream (with its rotation) and the audio streams, and
// returns the first decoded video frame. Duration 0 when unknown. A null image when the file cannot
// be opened, has no video stream, or no frame decodes. When the frame cannot be converted, the
// result is a black `width` x `height` picture reading "Error open file" and `info` holds that size
// with everything else cleared.
QImage GetVideoInfoAndFirstFrame(const std::filesystem::path& file, int32_t width, int32_t height,
                                 Out_mediaInfo& info);

// Frames per second from a rational rate, rounded to the nearest integer with halves to even;
// 0 for a zero denominator.
int64_t RoundFrameRate(int num, int den);

}  // namespace kav::foundation
