#pragma once
// Keeps one screen's edited split settings: the whole table goes to the splitter file, then the
// table takes the entry. When the file cannot be written the table stays as it was.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "player/foundation/settings/splitter_file.h"

namespace kav::dialogs {

// `screen` must index `table`. Throws std::system_error when the file cannot be written.
void SaveSplitScreenEntry(std::vector<foundation::TScreenSplitShow>& table, int32_t screen,
                          const foundation::TScreenSplitShow& entry, const std::filesystem::path& file);

}  // namespace kav::dialogs
