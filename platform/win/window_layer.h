#pragma once
// The stacking layers a window manager keeps: windows kept below the ordinary ones, the ordinary ones,
// and windows kept above them. A window is raised or lowered only among the windows of its layer.
namespace kav::win {

enum class WindowLayer {
    Below,   // under every ordinary window (a screen's edit canvas over the whole desktop)
    Normal,  // stacked as the user and the program raise it
    Above,   // over every ordinary window (a play window with the setting to stay on top)
};

}  // namespace kav::win
