#pragma once
// Custom gamma curve files on disk (the format of custom_gamma_file.h): read whole within the size
// limit, and written whole or not at all.
#include <filesystem>
#include <system_error>

#include "config/model/tables/custom_gamma_file.h"

namespace kav::cfg {

// The curve of the file at `path`; Unreadable when it cannot be opened or read.
TCustomGammaResult ReadCustomGammaFile(const std::filesystem::path& path);

// Writes the curve's text to `path`. A file already there is replaced only once the new one is
// complete, so a failed write leaves it as it was. The reason when it cannot be written.
std::error_code WriteCustomGammaFile(const std::filesystem::path& path, const TCustomGammaCurve& curve);

}  // namespace kav::cfg
