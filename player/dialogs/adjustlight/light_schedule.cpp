/*
 * Moves the brightness schedule between the settings store and a plain value, checks it and
 * applies it. ApplyLightSchedule stores whatever it is given, so the caller runs
 * CheckLightSchedule first. Applying writes the store, rebuilds the level list in timed mode, may
 * send one level, and saves at the end, because the send step can still change the mode.
 */
#include "player/dialogs/adjustlight/light_schedule.h"

#include "platform/win/gettext.h"
#include "player/foundation/settings/settings_file.h"

namespace kav::dialogs {

using kav::win::_;

LightSchedule ReadLightSchedule(const foundation::KavrinovaSettings& s) {
    LightSchedule schedule;
    schedule.mode = s.LightMode;
    schedule.manual = s.ManulLightValue;
    for (size_t k = 0; k < schedule.entries.size(); ++k)
        schedule.entries[k] = {s.TimeLightCheck[k], s.TimeLight[k], s.TimeLightValue[k]};
    return schedule;
}

void StoreLightSchedule(const LightSchedule& schedule, foundation::KavrinovaSettings& s) {
    s.LightMode = schedule.mode;
    s.ManulLightValue = schedule.manual;
    for (size_t k = 0; k < schedule.entries.size(); ++k) {
        s.TimeLightCheck[k] = schedule.entries[k].check;
        s.TimeLight[k] = schedule.entries[k].time;
        s.TimeLightValue[k] = schedule.entries[k].value;
    }
}

bool IsLightTime(std::string_view text) {
    if (text.size() != 5 || text[2] != ':') return false;
    for (const size_t i : {0u, 1u, 3u, 4u})
        if (text[i] < '0' || text[i] > '9') return false;
    // The characters are known to be digits here, so both numbers lie in 0..99: "24:00" gives 24
    // hours and "18:60" gives 60 minutes, and both are refused.
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    return hours < 24 && minutes < 60;
}

std::optional<std::string> CheckLightSchedule(const LightSchedule& schedule) {
    if (schedule.mode != 0 && schedule.mode != 1) return _("Unknown brightness mode.");
    if (schedule.manual < 0 || schedule.manual > kMaxLightLevel)
        return _("The brightness must lie between 0 and 100.");
    for (size_t k = 0; k < schedule.entries.size(); ++k) {
        const LightSlot& slot = schedule.entries[k];
        const std::string row = std::to_string(k + 1);
        if (!IsLightTime(slot.time)) return _("Time ") + row + _(" must be written as hh:mm.");
        if (slot.value < 0 || slot.value > kMaxLightLevel)
            return _("The brightness must lie between 0 and 100.") + " (" + row + ")";
        // A row not in use must still hold a valid time and level, but it takes no part in the
        // duplicate test.
        if (!slot.check) continue;
        // Looking back at earlier rows tests each pair once. Comparing text is enough, since
        // IsLightTime admits one spelling for each minute.
        for (size_t j = 0; j < k; ++j)
            if (schedule.entries[j].check && schedule.entries[j].time == slot.time)
                return _("Two timed brightness entries have the same time: ") + slot.time;
    }
    return std::nullopt;
}

std::string ApplyLightSchedule(const LightSchedule& schedule, foundation::KavrinovaSettings& s,
                               const std::filesystem::path& file, bool vsmSupport,
                               const std::function<std::string(int32_t level)>& send) {
    StoreLightSchedule(schedule, s);
    std::string shown;
    if (s.LightMode == 1) {
        foundation::BuildLightLevelList(s);
        if (!vsmSupport && send) {
            if (s.lightList.size() == 1) {
                shown = send(s.lightList.front().Timervalue);
            } else if (s.lightList.empty()) {
                shown = send(s.ManulLightValue);
                // Must come before the save below, so that the file records the return to manual
                // mode too.
                s.LightMode = 0;
            }
        }
    } else if (!vsmSupport && send) {
        shown = send(s.ManulLightValue);
    }
    foundation::SaveLightSchedule(s, file);
    return shown;
}

}  // namespace kav::dialogs
