/*
 * Converts QIV device records, their task lists and the task times between the model and JSON. The
 * members of a device record come from an include file that is expanded once with WriteField and
 * once with ReadField, so both directions use the same keys. Task lists, and device records read
 * as a file list, are matched to the devices already held by the Tqiv object, which must therefore
 * be filled first. These readers collect missing and mismatch bits in `status` and return false
 * only for a mismatch.
 */
#include "config/model/screenfile/qiv_json.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <type_traits>

#include "config/model/screenfile/json_values.h"

namespace kav::cfg {

namespace {

using namespace std::chrono;

// Day 0 of a TDateTime, so 1899-12-31 is 1 and 1900-01-01 is 2.
constexpr sys_days kDateTimeEpoch = sys_days{year{1899} / December / 30};

template <class F>
void WriteField(ConfigJson& object, const char* key, const F& field) {
    if constexpr (std::is_same_v<F, bool>) {
        object[key] = JsonBoolValue(field);
    } else {
        object[key] = field;
    }
}

// The default travels as an integer for Booleans too, where a value other than 0 means true.
// Numbers are cut to the width of the field.
template <class F>
void ReadField(const ConfigJson& object, const char* key, F& field, std::int64_t def) {
    if constexpr (std::is_same_v<F, bool>) {
        field = JsonBool(object, key, def != 0);
    } else {
        field = JsonIntAs<F>(object, key, def);
    }
}

// The earlier form of an entry, recognised by the absence of "QIV_Type".
void ReadLegacyQivParaJson(const ConfigJson& e, TQIV_para& p) {
    p.QIV_Type = JsonIntAs<std::uint16_t>(e, "qivtype", 65535);
    p.Address_No = JsonIntAs<std::uint8_t>(e, "Address_No", 255);
    // The Main and Output members go to the Win1 fields and the PIP members to the Win2 fields,
    // each with its own default. An absent key thus also overwrites what `p` held before.
    ReadField(e, "MainSource", p.Win1_Source, 0);
    ReadField(e, "PIPSource", p.Win2_Source, 3);
    ReadField(e, "Output_Control", p.Out_Switch, true);
    ReadField(e, "Output_W", p.Win1_W, 1024);
    ReadField(e, "Output_H", p.Win1_H, 768);
    ReadField(e, "Output_X", p.Win1_X, 0);
    ReadField(e, "Output_Y", p.Win1_Y, 0);
    // In this form the suffix L is the width and V the height, as in the resolution members below.
    ReadField(e, "LED_L", p.LED_W, 1024);
    ReadField(e, "LED_V", p.LED_H, 768);
    ReadField(e, "LED_Freq", p.LED_Freq, 60);
    ReadField(e, "Resolution_Mode", p.ResoOut_Mode, false);
    // The current form keeps the custom choice and the list position in one number: 0 is custom
    // and the listed resolutions start at 1. Old position 3 becomes 4, and an absent position
    // becomes 1.
    if (JsonBool(e, "Resolution_Custom", false)) {
        p.ResoOut_Ord = 0;
    } else {
        p.ResoOut_Ord = static_cast<std::uint16_t>(JsonInt(e, "ResolutionOrd_Out", 0) + 1);
    }
    ReadField(e, "ResolutionL_Out", p.ResoOut_L, 1920);
    ReadField(e, "ResolutionV_Out", p.ResoOut_V, 1080);
    ReadField(e, "ResolutionFreq_Out", p.ResoOut_Freq, 50);
    ReadField(e, "Brightness", p.Brightness, 50);
    ReadField(e, "Contrast", p.Contrast, 50);
    ReadField(e, "Saturation", p.Saturation, 50);
    ReadField(e, "Dynamiccontrast", p.Dycontrast, 1);
    ReadField(e, "PIPSwitch", p.Win2_Type, 0);
    ReadField(e, "PIP_W", p.Win2_W, 300);
    ReadField(e, "PIP_H", p.Win2_H, 200);
    ReadField(e, "PIP_X", p.Win2_X, 0);
    ReadField(e, "PIP_Y", p.Win2_Y, 0);
    ReadField(e, "InterceptSwitch", p.Cut_Switch, 0);
    // The Intercept members hold what the current form calls Cut.
    ReadField(e, "Intercept_X", p.Cut_X, 0);
    ReadField(e, "Intercept_Y", p.Cut_Y, 0);
    ReadField(e, "Intercept_W", p.Cut_W, 320);
    ReadField(e, "Intercept_H", p.Cut_H, 240);
    ReadField(e, "Audioswitch", p.Audio_Status, false);
    ReadField(e, "Volume", p.Audio_Volume, 50);
    ReadField(e, "Volume_H", p.Audio_Volume_H, 10);
    ReadField(e, "Volume_L", p.Audio_Volume_L, 10);
    ReadField(e, "ColorTemp_Type", p.ColorTemp_Type, 1);
    ReadField(e, "ColorTemp_Red", p.ColorTemp_R, 1);
    ReadField(e, "ColorTemp_Blue", p.ColorTemp_B, 1);
    ReadField(e, "ColorTemp_Green", p.ColorTemp_G, 1);
    ReadField(e, "Transeffect", p.Switch_Effect, 0);
    ReadField(e, "VGA_X", p.VGA_X, 0);
    ReadField(e, "VGA_Y", p.VGA_Y, 0);
    ReadField(e, "Testpattern", p.Testpattern, 0);
    ReadField(e, "Hotspare", p.Win1_HotSpare, 0);
    ReadField(e, "GraphicSwitch", p.Graphic_Switch, 0);
    ReadField(e, "Background", p.Graphic_BackColor, 0);
    ReadField(e, "Language", p.Language, 0);
    // For inputs custom is 1 and the listed resolutions start at 2, so the shift is two, not one
    // as for the output: old position 3 becomes 5.
    if (JsonBool(e, "Reso_InCustom", false)) {
        p.ResoIn_DVI_Ord = 1;
    } else {
        p.ResoIn_DVI_Ord = static_cast<std::uint16_t>(JsonInt(e, "Reso_InOrd", 0) + 2);
    }
    ReadField(e, "Reso_InL", p.DVI1_EDID_W, 1024);
    ReadField(e, "Reso_InV", p.DVI1_EDID_H, 768);
    ReadField(e, "Reso_InFreq", p.DVI1_EDID_Freq, 60);
    // The same mapping as for DVI. The spelling "HMDI" belongs to the stored keys, which are
    // looked up by exact name, so it must stay.
    if (JsonBool(e, "Reso_HMDICustom", false)) {
        p.ResoIn_HDMI_Ord = 1;
    } else {
        p.ResoIn_HDMI_Ord = static_cast<std::uint16_t>(JsonInt(e, "Reso_HMDIOrd", 0) + 2);
    }
    ReadField(e, "Reso_HMDIL", p.HDMI1_EDID_W, 1024);
    ReadField(e, "Reso_HMDIV", p.HDMI1_EDID_H, 768);
    ReadField(e, "Reso_HMDIFreq", p.HDMI1_EDID_Freq, 60);
    ReadField(e, "MainIn_ResoL", p.Win1_Source_W, 0);
    ReadField(e, "MainIn_ResoV", p.Win1_Source_H, 0);
    ReadField(e, "MainIn_ResoFreq", p.Win1_Source_Freq, 0);
    ReadField(e, "PIPIn_ResoL", p.Win2_Source_W, 0);
    ReadField(e, "PIPIn_ResoV", p.Win2_Source_H, 0);
    ReadField(e, "PIPIn_ResoFreq", p.Win2_Source_Freq, 0);
    ReadField(e, "Logo_Type", p.LOGO_Type, 0);
}

}  // namespace

// Splits the value into whole days and seconds of the day: 2.75 is day 2 and 0.75 * 86400 = 64800
// seconds, giving "1900-01-01 18:00:00". floor keeps the time part from being negative for values
// below 0.
std::string FormatTaskDateTime(TDateTime value) {
    const double dayPart = std::floor(value);
    auto seconds = static_cast<long long>(std::llround((value - dayPart) * 86400.0));
    auto days = static_cast<long long>(dayPart);
    // Rounding can reach a full day: a time part of 0.999999 is 86399.9 seconds and rounds to
    // 86400. It then becomes 00:00:00 of the next day rather than 24:00:00.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    const year_month_day ymd{kDateTimeEpoch + std::chrono::days{days}};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02lld:%02lld:%02lld", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), seconds / 3600,
                  (seconds / 60) % 60, seconds % 60);
    return buf;
}

TDateTime ParseTaskDateTime(const std::string& text) {
    int y = 0;
    unsigned mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // The final %c catches extra characters. Exactly six conversions mean that the text was
    // complete with nothing after it; "1900-01-01 18:00" yields five and is refused.
    const int n = std::sscanf(text.c_str(), "%d-%u-%u %u:%u:%u%c", &y, &mo, &d, &h, &mi, &s, &tail);
    const year_month_day ymd{year{y}, month{mo}, day{d}};
    // ok() rejects dates absent from the calendar, such as 30 February.
    if (n != 6 || !ymd.ok() || h > 23 || mi > 59 || s > 59) {
        throw EConvertError("'" + text + "' is not a valid date and time");
    }
    // The reverse of FormatTaskDateTime: 1900-01-01 18:00:00 gives 2 + 64800 / 86400 = 2.75.
    const double days = static_cast<double>((sys_days{ymd} - kDateTimeEpoch).count());
    return days + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

ConfigJson BuildQivParaJson(const TQIV_para& p) {
    ConfigJson o = ConfigJson::object();
// The default in each list entry is unused when writing, since each member is stored whatever its
// value.
#define X(key, field, def) WriteField(o, key, p.field);
#include "config/model/screenfile/qiv_para_members.inc"
#undef X
    return o;
}

void ReadQivParaJson(const ConfigJson& e, TQIV_para& p) {
// Here the default matters: a key absent from `e` sets its field to it, so nothing from an earlier
// state of `p` survives in the listed fields.
#define X(key, field, def) ReadField(e, key, p.field, def);
#include "config/model/screenfile/qiv_para_members.inc"
#undef X
}

// Appends to `array` without clearing it, as the two task writers below do.
bool WriteQivParasJson(ConfigJson& array, const Tqiv& qiv) {
    for (int i = 0; i < qiv.GetQIV_paraCount(); ++i)
        array.push_back(BuildQivParaJson(qiv.GetQIV_para(i)));
    return true;
}

bool WriteQivTaskItemsJson(ConfigJson& array, const TQIV_TaskList& list) {
    for (int i = 0; i < list.GetQIV_TaskCount(); ++i) {
        const TQIV_OneTask& t = list.GetQIV_Task(i);
        ConfigJson o = ConfigJson::object();
        o["Task_Number"] = t.Task_Number;
        o["Task_State"] = t.Task_State;
        o["Task_RepeatCycle"] = t.Task_RepeatCycle;
        // Stored as text with whole seconds, so a finer fraction of the time is lost on the way
        // through the file.
        o["Task_DateTime"] = FormatTaskDateTime(t.Task_DateTime);
        o["Task_Week"] = t.Task_Week;
        o["Task_RepeatByte2"] = t.Task_RepeatByte2;
        o["Task_RepeatByte3"] = t.Task_RepeatByte3;
        o["Task_Mode"] = t.Task_Mode;
        o["Task_ModeByte1"] = t.Task_ModeByte1;
        array.push_back(std::move(o));
    }
    return true;
}

bool WriteQivTaskListsJson(ConfigJson& array, const Tqiv& qiv, bool schedulesEnabled) {
    for (int i = 0; i < qiv.GetQIV_TaskListCount(); ++i) {
        const TQIV_TaskList& list = qiv.GetQIV_TaskList(i);
        ConfigJson o = ConfigJson::object();
        o["QIV_Type"] = list.QIV_Type;
        o["Address_No"] = list.Address_No;
        o["QIV_TaskList"] = ConfigJson::array();
        // With schedules disabled the entry still carries its type, address and an empty array, so
        // the reader finds a match for the device and an empty task list.
        if (schedulesEnabled) WriteQivTaskItemsJson(o["QIV_TaskList"], list);
        array.push_back(std::move(o));
    }
    return true;
}

// Without `fileList` the entries replace the device list. With it the device list stays as it is,
// and a parallel file list is built with one record per device in the same order.
bool ReadQivParasJson(const ConfigJson& array, Tqiv& qiv, bool fileList, std::uint16_t& status) {
    status = 0;
    if (!fileList) {
        qiv.QIV_parasClear();
        for (const auto& entry : array) {
            auto para = std::make_unique<TQIV_para>();
            ReadQivParaJson(entry, *para);
            qiv.AddQIV_para(std::move(para));
        }
        // An empty array leaves one record with its initial values, so the device list has at
        // least one element afterwards.
        if (qiv.GetQIV_paraCount() == 0) {
            qiv.AddQIV_para(std::make_unique<TQIV_para>());
            status |= kQivStatusMissing;
        }
        // Nothing in this branch sets the mismatch bit, so an empty array is reported only through
        // `status`.
        return (status & kQivStatusMismatch) == 0;
    }
    qiv.QIV_fileparasClear();
    for (int i = 0; i < qiv.GetQIV_paraCount(); ++i) {
        const TQIV_para& device = qiv.GetQIV_para(i);
        std::unique_ptr<TQIV_para> found;
        for (const auto& entry : array) {
            const auto type = JsonIntAs<std::uint16_t>(entry, "QIV_Type", 65535);
            const auto address = JsonIntAs<std::uint8_t>(entry, "Address_No", 255);
            if (type == device.QIV_Type) {
                // The same type at another address is passed over without counting as a mismatch.
                if (address != device.Address_No) continue;
                found = std::make_unique<TQIV_para>();
                ReadQivParaJson(entry, *found);
                break;
            }
            // An entry in the earlier form has no "QIV_Type" and so reads as 65535; its type is
            // taken from "qivtype" instead. Address 255 is excluded because an absent address
            // reads the same.
            if (type == 65535 && address == device.Address_No && address != 255 &&
                JsonIntAs<std::uint16_t>(entry, "qivtype", 65535) == device.QIV_Type) {
                found = std::make_unique<TQIV_para>();
                ReadLegacyQivParaJson(entry, *found);
                break;
            }
            // The bit stays set even if a later entry matches the device.
            status |= kQivStatusMismatch;
        }
        // A device without an entry gets a record assigned from the device itself, which keeps the
        // positions in both lists aligned.
        if (!found) {
            found = std::make_unique<TQIV_para>();
            found->Assign(device);
            status |= kQivStatusMissing;
        }
        qiv.AddQIV_filepara(std::move(found));
    }
    return (status & kQivStatusMismatch) == 0;
}

bool ReadQivTaskItemsJson(const ConfigJson& array, TQIV_TaskList& list, const kav::win::Clock& clock) {
    list.ClearQIV_Tasks();
    for (const auto& e : array) {
        // The clock is consulted only when the date is absent. A date that is present but
        // malformed throws EConvertError, and by then the list has been cleared and may hold the
        // tasks read before it.
        const TDateTime date = e.is_object() && e.contains("Task_DateTime")
                                   ? ParseTaskDateTime(JsonText(e, "Task_DateTime", ""))
                                   : ToDateTime(clock.Now());
        auto task = std::make_unique<TQIV_OneTask>(JsonIntAs<std::uint8_t>(e, "Task_Number", 0),
                                                   JsonIntAs<std::uint8_t>(e, "Task_State", 0), date);
        task->Task_RepeatCycle = JsonIntAs<std::uint8_t>(e, "Task_RepeatCycle", 0);
        task->Task_Week = JsonIntAs<std::uint8_t>(e, "Task_Week", 0);
        task->Task_RepeatByte2 = JsonIntAs<std::uint8_t>(e, "Task_RepeatByte2", 0);
        task->Task_RepeatByte3 = JsonIntAs<std::uint8_t>(e, "Task_RepeatByte3", 0);
        task->Task_Mode = JsonIntAs<std::uint8_t>(e, "Task_Mode", 0);
        task->Task_ModeByte1 = JsonIntAs<std::uint8_t>(e, "Task_ModeByte1", 0);
        list.AddQIV_Task(std::move(task));
    }
    return true;
}

// Needs the device list to be filled already: it creates one task list per device, in the same
// order. Each takes its type and address from the device, not from the entry.
bool ReadQivTaskListsJson(const ConfigJson& array, Tqiv& qiv, std::uint16_t& status,
                          const kav::win::Clock& clock) {
    status = 0;
    qiv.QIV_TaskListsClear();
    for (int i = 0; i < qiv.GetQIV_paraCount(); ++i) {
        const TQIV_para& device = qiv.GetQIV_para(i);
        auto list = std::make_unique<TQIV_TaskList>();
        list->QIV_Type = device.QIV_Type;
        list->Address_No = device.Address_No;
        bool found = false;
        for (const auto& entry : array) {
            const auto type = JsonIntAs<std::uint16_t>(entry, "QIV_Type", 65535);
            const auto address = JsonIntAs<std::uint8_t>(entry, "Address_No", 255);
            const bool same = type == device.QIV_Type && address == device.Address_No;
            // An entry that names neither type nor address fits whichever device reaches it, so
            // one such entry can supply its tasks to several devices.
            const bool unmarked = type == 65535 && address == 255;
            if (same || unmarked) {
                // JsonArray gives an empty array when the member is missing, so an entry without
                // tasks still counts as found.
                ReadQivTaskItemsJson(JsonArray(entry, "QIV_TaskList"), *list, clock);
                found = true;
                break;
            }
            status |= kQivStatusMismatch;
        }
        if (!found) status |= kQivStatusMissing;
        // Added even when nothing matched, so a device without an entry ends up with an empty
        // list.
        qiv.AddQIV_TaskList(std::move(list));
    }
    return (status & kQivStatusMismatch) == 0;
}

}  // namespace kav::cfg
