#pragma once
// Switching the display arrangement between the internal (primary only), clone and extend modes,
// through the X server's RandR outputs (the xrandr tool).
#include <string>
#include <vector>

namespace kav::foundation {

struct RandrOutput {
    std::string name;
    bool primary = false;
};

// The connected outputs from `xrandr --query` text, in its order.
std::vector<RandrOutput> ParseConnectedOutputs(const std::string& xrandrQuery);

// The xrandr arguments for mode 0 (internal: only the primary output on), 1 (clone: every output shows
// the primary's picture) or 2 (extend: outputs side by side left to right); empty for other modes or
// when no output is connected. The first connected output stands in for a missing primary.
std::vector<std::string> DisplaySwitchArguments(int mode, const std::vector<RandrOutput>& outputs);

// Runs the switch for `mode` on the current X display; other modes start nothing. Returns the tool's
// exit code, or -1 when nothing could be run.
int SwitchDisplayMode(int mode);

}  // namespace kav::foundation
