#pragma once
// The progress of the edit canvas's video preview in the media file frame (message 4032): the time box
// shows the elapsed or the remaining time, and the position bar follows the position unless the
// operator drags it. The frame supplies its state and controls through VideoProgressView.
#include <cstdint>
#include <optional>
#include <string>

#include "player/mainwindow/tools/tool_commands.h"

namespace kav::mainwindow {

// What the media file frame shows of a running preview. UI thread.
class VideoProgressView {
  public:
    virtual ~VideoProgressView() = default;
    // The time box shows positions only (the frame's progressuse).
    virtual bool progressuse() const = 0;
    // "Time Cut" is on: its end in microseconds.
    virtual std::optional<int64_t> timeRangeEnd() const = 0;
    // The operator drags the position bar.
    virtual bool trackChanging() const = 0;
    virtual int32_t trackMaximum() const = 0;
    virtual void showTime(const std::string& text) = 0;
    virtual void showTrackPosition(int32_t position) = 0;
};

// What one report changes in the frame.
struct VideoProgressUpdate {
    std::string time;
    std::optional<int32_t> track;  // none while the bar is dragged
    friend bool operator==(const VideoProgressUpdate&, const VideoProgressUpdate&) = default;
};

// Nothing for a report of another screen, a negative position or a duration of 0 or less. The time is
// the position itself with progressuse, else the span from the position to the cut's end (time cut
// on) or to the duration; the bar goes to maximum x position / duration.
std::optional<VideoProgressUpdate> VideoProgressFor(const VideoPreviewProgress& progress,
                                                    int32_t currentScreenId, bool progressuse,
                                                    std::optional<int64_t> timeRangeEnd, bool trackChanging,
                                                    int32_t trackMaximum);

// Applies a report to the frame; false when there is no frame or the report does not apply.
bool ApplyVideoProgress(const VideoPreviewProgress& progress, int32_t currentScreenId,
                        VideoProgressView* frame);

}  // namespace kav::mainwindow
