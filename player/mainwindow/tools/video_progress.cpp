/*
 * Turns a preview report into a time text and a bar position, then hands them to the frame. The
 * calculation touches no controls and returns nothing when a report doesn't apply; the applying
 * function reads the frame's state, calls it and forwards the result. A rejected report therefore
 * leaves both the time box and the bar as they were.
 */
#include "player/mainwindow/tools/video_progress.h"

#include <stdexcept>

#include "player/foundation/shared/duration_text.h"

namespace kav::mainwindow {

std::optional<VideoProgressUpdate> VideoProgressFor(const VideoPreviewProgress& progress,
                                                    int32_t currentScreenId, bool progressuse,
                                                    std::optional<int64_t> timeRangeEnd, bool trackChanging,
                                                    int32_t trackMaximum) {
    // Requiring a positive duration also keeps the division for the bar below from dividing by
    // zero.
    if (progress.screenId != currentScreenId || progress.position < 0 || progress.duration <= 0)
        return std::nullopt;
    VideoProgressUpdate update;
    try {
        if (progressuse)
            update.time = kav::foundation::FormatDurationHms(progress.position);
        else
            update.time =
                kav::foundation::FormatSpanHms(progress.position, timeRangeEnd.value_or(progress.duration));
    } catch (const std::out_of_range&) {
        // A time beyond the text's range keeps the box as it is.
        return std::nullopt;
    }
    if (!trackChanging) {
        // Only the bar is capped at the duration; the time text above uses the position as
        // reported.
        const int64_t position = std::min(progress.position, progress.duration);
        // Multiplying in 64 bits is needed: 1000 * 75000000 already exceeds 32 bits. The capped
        // position keeps the result between 0 and the maximum.
        update.track =
            static_cast<int32_t>(static_cast<int64_t>(trackMaximum) * position / progress.duration);
    }
    return update;
}

bool ApplyVideoProgress(const VideoPreviewProgress& progress, int32_t currentScreenId,
                        VideoProgressView* frame) {
    if (!frame) return false;
    const std::optional<VideoProgressUpdate> update =
        VideoProgressFor(progress, currentScreenId, frame->progressuse(), frame->timeRangeEnd(),
                         frame->trackChanging(), frame->trackMaximum());
    if (!update) return false;
    frame->showTime(update->time);
    // No track value means the operator holds the bar, so it isn't moved under the mouse.
    if (update->track) frame->showTrackPosition(*update->track);
    return true;
}

}  // namespace kav::mainwindow
