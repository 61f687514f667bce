#include "player/dialogs/splitscreen/split_entry_save.h"

#include <string>

#include "platform/win/ini_file.h"

namespace kav::dialogs {

void SaveSplitScreenEntry(std::vector<foundation::TScreenSplitShow>& table, int32_t screen,
                          const foundation::TScreenSplitShow& entry, const std::filesystem::path& file) {
    std::vector<foundation::TScreenSplitShow> changed = table;
    changed.at(static_cast<size_t>(screen)) = entry;
    foundation::SaveSplitterSettings(changed, file);
    // The table writer leaves the split mode alone; the operator may have changed it here, and it
    // would be lost at the next start without this.
    kav::win::IniFile ini(file);
    ini.WriteInteger("Spl_WndRect" + std::to_string(screen), "Spl_Mode", entry.splitmode);
    ini.UpdateFile();
    table = std::move(changed);
}

}  // namespace kav::dialogs
