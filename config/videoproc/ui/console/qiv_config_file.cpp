/*
 * Makes the time-stamped name of a console configuration file and reads such a file back into the
 * device model. An import checks the path, then that the text holds a JSON object, and touches the
 * model after that, parameters before schedules. One status value is handed to both readers in
 * turn, and their match results are joined into a single answer.
 */
#include "config/videoproc/ui/console/qiv_config_file.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "config/model/qiv/qiv_schedule.h"
#include "config/model/screenfile/qiv_json.h"
#include "config/model/screenfile/screen_list_file.h"

namespace kav::vp {
namespace {

constexpr double kUnixEpochDay = 25569.0;  // 1970-01-01 counted from 1899-12-30

std::tm LocalTime(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// The local time as days since 1899-12-30 with the time of day as the fraction.
cfg::TDateTime LocalDateTime(std::chrono::system_clock::time_point now) {
    const std::tm local = LocalTime(now);
    // tm_gmtoff is the zone's offset east of UTC in seconds, so the sum counts local wall-clock
    // seconds; 43200 of them give 25569.5, noon on the first Unix day.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count() + local.tm_gmtoff;
    return kUnixEpochDay + static_cast<double>(seconds) / 86400.0;
}

}  // namespace

std::string QIVConfigFileName(const std::string& model, std::chrono::system_clock::time_point now) {
    const std::tm t = LocalTime(now);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, " %.4d%.2d%.2d%.2d%.2d%.2d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return model + stamp + ".sc";
}

TQIVImportResult ImportQIVConfig(const std::filesystem::path& file, cfg::Tqiv& qiv, bool schedules,
                                 std::int32_t current, const win::Clock& clock) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return TQIVImportResult::Missing;
    std::optional<cfg::ConfigJson> object;
    if (!cfg::LoadJsonFile(file, object) || !object || !object->is_object())
        return TQIVImportResult::NotConfig;
    bool matched = true;
    std::uint16_t status = 0;
    if (const auto paras = object->find("Qiv"); paras != object->end() && paras->is_array())
        matched = cfg::ReadQivParasJson(*paras, qiv, true, status) && matched;
    if (schedules) {
        // The reader stands left of && so that it runs even after a parameter mismatch; an absent
        // array leaves the match as it was.
        if (const auto lists = object->find("QIV_TaskLists"); lists != object->end() && lists->is_array())
            matched = cfg::ReadQivTaskListsJson(*lists, qiv, status, clock) && matched;
        cfg::FillQIVTaskSlots(qiv, current, LocalDateTime(clock.Now()));
    }
    return matched ? TQIVImportResult::Imported : TQIVImportResult::TypeMismatch;
}

}  // namespace kav::vp
