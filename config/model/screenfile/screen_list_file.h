#pragma once
// Loading and saving "ScreenList.sc" and the ".sc" parameter files of the same format.
#include <filesystem>
#include <optional>
#include <string>

#include "config/model/screenfile/screen_list_json.h"

namespace kav::cfg {

inline constexpr const char* kScreenListFileName = "ScreenList.sc";

// True when the file exists; `object` is then its JSON, or nullopt when the text is not valid JSON.
// False (object nullopt) when it does not exist or cannot be read.
bool LoadJsonFile(const std::filesystem::path& file, std::optional<ConfigJson>& object);

// Writes `object` in the file's text layout through a temporary file, creating the file's folder
// (its last level only) when missing. False when the folder is missing and cannot be created;
// throws std::system_error when the file itself cannot be written.
bool SaveJsonFile(const std::filesystem::path& file, const ConfigJson& object);

struct TScreenListLoadReport {
    bool found = false;            // the file exists
    bool damaged = false;          // it exists but could not be read; the defaults were used
    std::string error;             // why, for the user
    std::filesystem::path backup;  // where the damaged file was kept
};

// Loads a configuration file into new model objects. A missing file gives the default configuration.
// A damaged file (not JSON, or a value that cannot be converted) is copied beside itself as
// "<name>.damaged-<yyyymmdd-hhmmss>", the error is logged and reported, and the defaults are used.
TScreenListLoadReport LoadScreenListFile(const std::filesystem::path& file, const TScreenListEnv& env,
                                         TScreenListModel& model);

// Builds the object of the three model objects and saves it; the result of SaveJsonFile.
bool SaveScreenListFile(const std::filesystem::path& file, const TTx& tx, const Tqiv& qiv,
                        const kav::link::TCommunication& communication, const TScreenListEnv& env);

}  // namespace kav::cfg
