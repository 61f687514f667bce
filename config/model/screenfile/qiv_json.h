#pragma once
// The video-processor arrays of the screen configuration file: "Qiv" (one parameter entry per
// processor) and "QIV_TaskLists" (one schedule per processor).
#include <cstdint>
#include <string>

#include "config/model/qiv/qiv.h"
#include "config/model/screenfile/json_text.h"
#include "platform/win/clock.h"

namespace kav::cfg {

// Bits of the status word the readers report.
inline constexpr std::uint16_t kQivStatusMismatch = 1u << 0;  // an entry fits no processor
inline constexpr std::uint16_t kQivStatusMissing = 1u << 1;   // a processor had no entry

// Task dates as stored: "yyyy-mm-dd hh:mm:ss" in local time.
std::string FormatTaskDateTime(TDateTime value);
// Throws EConvertError when `text` is not such a date.
TDateTime ParseTaskDateTime(const std::string& text);

// One entry of "Qiv" with its 149 members.
ConfigJson BuildQivParaJson(const TQIV_para& para);
// The 149 members of an entry into `para`, each with its default when absent.
void ReadQivParaJson(const ConfigJson& entry, TQIV_para& para);

bool WriteQivParasJson(ConfigJson& array, const Tqiv& qiv);
// Writes the tasks only when `schedulesEnabled` (the current profile enables schedules).
bool WriteQivTaskListsJson(ConfigJson& array, const Tqiv& qiv, bool schedulesEnabled);
bool WriteQivTaskItemsJson(ConfigJson& array, const TQIV_TaskList& list);

// `fileList` false: replaces the connected list; true: replaces the file list, matched against the
// connected list. Returns true when the mismatch bit is clear.
bool ReadQivParasJson(const ConfigJson& array, Tqiv& qiv, bool fileList, std::uint16_t& status);
// `clock` gives the date of a task stored without one.
bool ReadQivTaskListsJson(const ConfigJson& array, Tqiv& qiv, std::uint16_t& status,
                          const kav::win::Clock& clock);
bool ReadQivTaskItemsJson(const ConfigJson& array, TQIV_TaskList& list, const kav::win::Clock& clock);

}  // namespace kav::cfg
