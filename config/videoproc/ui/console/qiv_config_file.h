#pragma once
// The console's configuration file (".sc", the screen configuration's format): its default name, and
// reading the video processors' parameters and schedules back from one.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "config/model/qiv/qiv.h"
#include "platform/win/clock.h"

namespace kav::vp {

// "<model> yyyymmddhhmmss.sc" for the local time `now`.
std::string QIVConfigFileName(const std::string& model, std::chrono::system_clock::time_point now);

enum class TQIVImportResult {
    Missing,       // no such file: nothing changed
    NotConfig,     // no JSON object in it: nothing changed
    TypeMismatch,  // a record named a device that is not connected (the matching ones were taken)
    Imported,
};

// Reads the "Qiv" array into the working copies of the connected devices of the same model and
// address and, when `schedules`, the "QIV_TaskLists" array into the schedules, completing the
// schedule of device `current` with its missing default tasks.
TQIVImportResult ImportQIVConfig(const std::filesystem::path& file, cfg::Tqiv& qiv, bool schedules,
                                 std::int32_t current, const win::Clock& clock);

}  // namespace kav::vp
