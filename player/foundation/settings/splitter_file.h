#pragma once
// "LEDSplitterConfig.ini": how each LED screen's picture is cut into split areas, one
// [Spl_WndRect<i>] section per play window.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "player/foundation/settings/settings_store.h"
#include "player/foundation/settings/win_rect.h"

namespace kav::foundation {

struct TSplitsize {
    WinRect source_rect;  // the part of the rendered screen picture that is cut out
    WinRect dest_rect;    // where it is shown
    friend bool operator==(const TSplitsize&, const TSplitsize&) = default;
};

struct TScreenSplitShow {
    int32_t screenw = 0;
    int32_t screenh = 0;
    int32_t splitcount = 0;
    int32_t splitmode = 0;
    bool splitactive = false;
    std::vector<TSplitsize> splitarea;
};

// "LEDSplitterConfig.ini" in the program folder.
std::filesystem::path SplitterFilePath();

// One entry per play window, sized from the window, with no split areas and inactive.
void ResetSplitTable(std::vector<TScreenSplitShow>& table, const std::vector<screenlist>& screens);
// ResetSplitTable, then each window's section: read when it exists, else written new from the window.
void LoadSplitterSettings(std::vector<TScreenSplitShow>& table, const std::vector<screenlist>& screens,
                          const std::filesystem::path& file);
// Writes Height, Width, Spl_Count, Spl_Active and the areas of every entry (Spl_Mode is kept as is).
void SaveSplitterSettings(const std::vector<TScreenSplitShow>& table, const std::filesystem::path& file);
// Writes Spl_Mode of play window `index` (the split-screen dialog edits it).
void SaveSplitterMode(size_t index, int32_t mode, const std::filesystem::path& file);

}  // namespace kav::foundation
