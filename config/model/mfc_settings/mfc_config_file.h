#pragma once
// The multi-function-card settings in "SysSetup.ini", section [MfcConfig]. Kinds, the unit and the
// output roles are stored as list positions (keys ending in "_Index"), everything else as values.
#include <filesystem>

#include "config/model/common/records.h"
#include "platform/win/ini_file.h"

namespace kav::cfg {

// "Config/SysSetup.ini" in the program folder.
std::filesystem::path SysSetupFilePath();

// Reads every key; a missing file, section or key gives the key's default. `BRI_TYPE` is not stored
// and keeps its value. Nothing is written back.
void ReadMfcConfig(const win::IniFile& ini, tag_MfcConfig& config);
void ReadMfcConfig(const std::filesystem::path& path, tag_MfcConfig& config);

// Writes every key in the file's order. The path overload saves the file and throws
// std::system_error when it cannot.
void WriteMfcConfig(win::IniFile& ini, const tag_MfcConfig& config);
void WriteMfcConfig(const std::filesystem::path& path, const tag_MfcConfig& config);

// The record an empty file reads as.
tag_MfcConfig DefaultMfcConfig();

}  // namespace kav::cfg
