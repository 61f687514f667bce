/*
 * Counts frames between renewals and turns the count into a rate once more than one second has
 * passed.
 */
#include "player/render/renderer/frame_stats.h"

#include <QLocale>

namespace kav::render {

void FrameStats::updatestats(double absoluteSeconds, double elapsedSeconds) {
    g_time_ += elapsedSeconds;
    g_AbsoluteTime_ = absoluteSeconds;
    g_ElapsedTime_ = elapsedSeconds;
    ++g_LastStatsUpdateFrames_;
    // Dividing by the real span keeps the rate right when renewal comes late: 90 frames in 1.5
    // seconds give 60.
    const double span = g_AbsoluteTime_ - g_LastStatsUpdateTime_;
    if (span > 1.0) {
        const double rate = g_LastStatsUpdateFrames_ / span;
        g_LastStatsUpdateTime_ = g_AbsoluteTime_;
        g_LastStatsUpdateFrames_ = 0;
        g_fps_ = FormatFps(rate).substr(0, 64);
        g_fpssingle_ = static_cast<float>(rate);
    }
}

std::string FormatFps(double rate) {
    const QString number = QLocale::system().toString(rate, 'f', 2);
    return number.toStdString() + " fps ";
}

}  // namespace kav::render
