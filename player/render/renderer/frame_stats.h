#pragma once
// The frame-rate line of the statistics overlay: counts frames and renews its text at most once per
// second of the given time.
#include <cstdint>
#include <string>

namespace kav::render {

class FrameStats {
  public:
    // One frame at `absoluteSeconds`; `elapsedSeconds` since the previous frame.
    void updatestats(double absoluteSeconds, double elapsedSeconds);
    const std::string& g_fps() const { return g_fps_; }
    float g_fpssingle() const { return g_fpssingle_; }
    double g_time() const { return g_time_; }

  private:
    double g_time_ = 0;
    double g_AbsoluteTime_ = 0;
    double g_ElapsedTime_ = 0;
    double g_LastStatsUpdateTime_ = 0;
    uint32_t g_LastStatsUpdateFrames_ = 0;
    std::string g_fps_;
    float g_fpssingle_ = 0;
};

// "%f fps " with two decimals and the decimal separator of the user's locale.
std::string FormatFps(double rate);

}  // namespace kav::render
