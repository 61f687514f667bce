#include "player/dialogs/splitscreen/split_entry_save.h"

namespace kav::dialogs {

void SaveSplitScreenEntry(std::vector<foundation::TScreenSplitShow>& table, int32_t screen,
                          const foundation::TScreenSplitShow& entry, const std::filesystem::path& file) {
    std::vector<foundation::TScreenSplitShow> changed = table;
    changed.at(static_cast<size_t>(screen)) = entry;
    foundation::SaveSplitterSettings(changed, file);
    // The table writer leaves the split mode alone; the operator may have changed it here.
    foundation::SaveSplitterMode(static_cast<size_t>(screen), entry.splitmode, file);
    table = std::move(changed);
}

}  // namespace kav::dialogs
