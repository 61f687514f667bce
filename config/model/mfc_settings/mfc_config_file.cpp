/*
 * Moves the multi-function-card settings between a tag_MfcConfig record and one ini section.
 * Reading takes each key with its default, narrows the number to the field's width and turns list
 * positions into kinds and roles; writing runs the opposite conversions. Both directions share the
 * key constants, the key builders and the pointer tables for the numbered fields, so a key or
 * field changed there changes for both. The path overloads wrap the ini ones, and the default
 * record comes from the same reader run on an empty ini.
 */
#include "config/model/mfc_settings/mfc_config_file.h"

#include <array>
#include <string>

#include "config/model/mfc_settings/sensor_conversions.h"
#include "platform/win/program_folder.h"

namespace kav::cfg {

namespace {

constexpr std::string_view kSection = "MfcConfig";

// Keys and defaults, in the order they are written.
constexpr std::string_view kTpTypeIndex = "TP_Type_Index";
// This is a list position, not a kind: position 1 becomes temperature sensor kind 2.
constexpr int kTpTypeIndexDefault = 1;
constexpr std::string_view kFan0 = "TP_Inner_Fan_Value0";
constexpr std::string_view kFan1 = "TP_Inner_Fan_Value1";
constexpr std::string_view kAir0 = "TP_Inner_Air_Value0";
constexpr std::string_view kAir1 = "TP_Inner_Air_Value1";
constexpr int kSwitchOnDefault = 60;
constexpr int kSwitchOffBelowOn = 3;  // the off point defaults to 3 degrees below the on point
constexpr std::string_view kTpUnitIndex = "TP_Unit_Index";
constexpr std::string_view kHumTypeIndex = "HUM_Type_Index";
constexpr std::string_view kSmEnabled = "SM_Enabled";
constexpr std::string_view kSmAlarmPowerIndex = "SM_Alarm_Power_Index";
constexpr std::string_view kNoSignalCheck = "No_Signal_Check";
constexpr std::string_view kNoSignalTime = "No_Signal_Time";
constexpr int kNoSignalTimeDefault = 100;
constexpr std::string_view kBriEnabled = "BRI_Enabled";
constexpr std::string_view kBriAuto = "BRI_Auto";
constexpr std::array<int, 16> kBriValueDefaults = {10,  24,   60,   148,  280,  437,   550,   693,
                                                   873, 1100, 1793, 3336, 6207, 11551, 21495, 40000};
// Default role position of outputs 1 to 8.
constexpr std::array<int, 8> kIoStatusIndexDefaults = {1, 1, 1, 1, 2, 2, 3, 3};
constexpr std::string_view kIoCustom = "Mfc_IO_Custom";
constexpr std::string_view kIoPowOnSet = "Mfc_IO_PowOnSet";
constexpr std::string_view kIoDelayTime = "Mfc_IO_DelayTime";
constexpr int kIoDelayTimeDefault = 3;
constexpr std::string_view kIoStatus = "Mfc_IO_Status";
constexpr std::string_view kAudioMclk = "AUDIO_MCLK";
constexpr std::string_view kAudioFps = "AUDIO_FPS";

// Brightness keys count from 0, so the 16 entries run from BRI_Value0 to BRI_Value15.
std::string BriValueKey(size_t i) {
    return "BRI_Value" + std::to_string(i);
}
// Output keys count from 1 while i counts from 0: i = 0 gives Mfc_IO1_Enabled and i = 7 gives
// Mfc_IO8_Enabled.
std::string IoEnabledKey(size_t i) {
    return "Mfc_IO" + std::to_string(i + 1) + "_Enabled";
}
std::string IoStatusKey(size_t i) {
    return "Mfc_IO" + std::to_string(i + 1) + "_Status_Index";
}

// Lists the separate brightness fields as pointers so that they can be handled in a loop. The
// position must equal the number in the key, since BriValueKey and kBriValueDefaults use the same
// index. The pointers refer into c and are valid only while it lives.
std::array<uint16_t*, 16> BriValues(tag_MfcConfig& c) {
    return {&c.BRI_Value0,  &c.BRI_Value1,  &c.BRI_Value2,  &c.BRI_Value3, &c.BRI_Value4,  &c.BRI_Value5,
            &c.BRI_Value6,  &c.BRI_Value7,  &c.BRI_Value8,  &c.BRI_Value9, &c.BRI_Value10, &c.BRI_Value11,
            &c.BRI_Value12, &c.BRI_Value13, &c.BRI_Value14, &c.BRI_Value15};
}

// Points at the two fields of one output inside a record; it owns nothing.
struct IoFields {
    bool* enabled;
    TMfcIO_Type* status;
};

// Entry i belongs to output i + 1, matching IoEnabledKey, IoStatusKey and kIoStatusIndexDefaults.
std::array<IoFields, 8> Outputs(tag_MfcConfig& c) {
    return {{{&c.Mfc_IO1_Enabled, &c.Mfc_IO1_Status},
             {&c.Mfc_IO2_Enabled, &c.Mfc_IO2_Status},
             {&c.Mfc_IO3_Enabled, &c.Mfc_IO3_Status},
             {&c.Mfc_IO4_Enabled, &c.Mfc_IO4_Status},
             {&c.Mfc_IO5_Enabled, &c.Mfc_IO5_Status},
             {&c.Mfc_IO6_Enabled, &c.Mfc_IO6_Status},
             {&c.Mfc_IO7_Enabled, &c.Mfc_IO7_Status},
             {&c.Mfc_IO8_Enabled, &c.Mfc_IO8_Status}}};
}

// Index keys are integers truncated to a byte; values are truncated to their field's width.
uint8_t ReadIndex(const win::IniFile& ini, std::string_view key, int def) {
    // The cast keeps the low byte, so a stored 257 arrives as position 1. The conversion functions
    // then map any position they do not know to a fallback.
    return static_cast<uint8_t>(ini.ReadInteger(kSection, key, def));
}
// Reads 64 bits first and keeps the low 16, so a stored 65537 becomes 1.
uint16_t ReadWord(const win::IniFile& ini, std::string_view key, int64_t def) {
    return static_cast<uint16_t>(ini.ReadInt64(kSection, key, def));
}
uint32_t ReadCardinal(const win::IniFile& ini, std::string_view key, int64_t def) {
    return static_cast<uint32_t>(ini.ReadInt64(kSection, key, def));
}

}  // namespace

std::filesystem::path SysSetupFilePath() {
    return win::ProgramFolder() / "Config" / "SysSetup.ini";
}

// BRI_TYPE has no key, so the caller's value survives; the other settings are overwritten even
// when their key is absent.
void ReadMfcConfig(const win::IniFile& ini, tag_MfcConfig& c) {
    c.TP_Type = TempTypeFromIndex(ReadIndex(ini, kTpTypeIndex, kTpTypeIndexDefault));
    // The on point is kept at full width because the default of the off point is derived from it.
    // With no keys the pair is 60 and 57; with only the on point stored as 70, the off point
    // becomes 67. A stored off point is used as it is.
    int64_t fan0 = ini.ReadInt64(kSection, kFan0, kSwitchOnDefault);
    c.TP_Inner_Fan_Value0 = static_cast<uint16_t>(fan0);
    c.TP_Inner_Fan_Value1 = ReadWord(ini, kFan1, fan0 - kSwitchOffBelowOn);
    int64_t air0 = ini.ReadInt64(kSection, kAir0, kSwitchOnDefault);
    c.TP_Inner_Air_Value0 = static_cast<uint16_t>(air0);
    c.TP_Inner_Air_Value1 = ReadWord(ini, kAir1, air0 - kSwitchOffBelowOn);
    c.TP_Unit = TempUnitFromIndex(ReadIndex(ini, kTpUnitIndex, 0));
    // The stored position has no influence here: the conversion returns kind 2 for any input.
    c.HUM_Type = HumTypeFromIndex(ReadIndex(ini, kHumTypeIndex, 0));
    c.SM_Enabled = ini.ReadBool(kSection, kSmEnabled, true);
    c.SM_Alarm_Power = AlarmPowerFromIndex(ReadIndex(ini, kSmAlarmPowerIndex, 0));
    c.No_Signal_Check = ini.ReadBool(kSection, kNoSignalCheck, false);
    c.No_Signal_Time = ReadWord(ini, kNoSignalTime, kNoSignalTimeDefault);
    c.BRI_Enabled = ini.ReadBool(kSection, kBriEnabled, true);
    c.BRI_Auto = ini.ReadBool(kSection, kBriAuto, false);
    // The table points into c, so storing through its entries fills the record itself.
    auto bri = BriValues(c);
    for (size_t i = 0; i < bri.size(); ++i)
        *bri[i] = ReadWord(ini, BriValueKey(i), kBriValueDefaults[i]);
    auto outputs = Outputs(c);
    // With no keys the outputs are all enabled, outputs 1 to 4 get position 1, 5 and 6 get
    // position 2, and 7 and 8 get position 3.
    for (size_t i = 0; i < outputs.size(); ++i) {
        *outputs[i].enabled = ini.ReadBool(kSection, IoEnabledKey(i), true);
        *outputs[i].status = MfcIOTypeFromIndex(ReadIndex(ini, IoStatusKey(i), kIoStatusIndexDefaults[i]));
    }
    c.Mfc_IO_Custom = ini.ReadBool(kSection, kIoCustom, false);
    c.Mfc_IO_PowOnSet = ini.ReadBool(kSection, kIoPowOnSet, true);
    c.Mfc_IO_DelayTime = ReadCardinal(ini, kIoDelayTime, kIoDelayTimeDefault);
    c.Mfc_IO_Status = ReadCardinal(ini, kIoStatus, 0);
    c.AUDIO_MCLK = ReadWord(ini, kAudioMclk, 0);
    c.AUDIO_FPS = ReadWord(ini, kAudioFps, 0);
}

void ReadMfcConfig(const std::filesystem::path& path, tag_MfcConfig& config) {
    win::IniFile ini(path);
    ReadMfcConfig(ini, config);
}

void WriteMfcConfig(win::IniFile& ini, const tag_MfcConfig& config) {
    // The pointer tables need a record that is not const, so the writer works on a copy; the copy
    // is only read.
    tag_MfcConfig c = config;
    ini.WriteInteger(kSection, kTpTypeIndex, TempTypeToIndex(c.TP_Type));
    ini.WriteInteger(kSection, kFan0, c.TP_Inner_Fan_Value0);
    ini.WriteInteger(kSection, kFan1, c.TP_Inner_Fan_Value1);
    ini.WriteInteger(kSection, kAir0, c.TP_Inner_Air_Value0);
    ini.WriteInteger(kSection, kAir1, c.TP_Inner_Air_Value1);
    ini.WriteInteger(kSection, kTpUnitIndex, TempUnitToIndex(c.TP_Unit));
    ini.WriteInteger(kSection, kHumTypeIndex, HumTypeToIndex(c.HUM_Type));
    ini.WriteBool(kSection, kSmEnabled, c.SM_Enabled);
    // Only MfcIO_Power is stored as 1. Another role is stored as 0 and reads back as MfcIO_None.
    ini.WriteInteger(kSection, kSmAlarmPowerIndex, AlarmPowerToIndex(c.SM_Alarm_Power));
    ini.WriteBool(kSection, kNoSignalCheck, c.No_Signal_Check);
    ini.WriteInteger(kSection, kNoSignalTime, c.No_Signal_Time);
    ini.WriteBool(kSection, kBriEnabled, c.BRI_Enabled);
    ini.WriteBool(kSection, kBriAuto, c.BRI_Auto);
    auto bri = BriValues(c);
    for (size_t i = 0; i < bri.size(); ++i)
        ini.WriteInteger(kSection, BriValueKey(i), *bri[i]);
    auto outputs = Outputs(c);
    for (size_t i = 0; i < outputs.size(); ++i) {
        ini.WriteBool(kSection, IoEnabledKey(i), *outputs[i].enabled);
        // Roles other than power, fan and air conditioner are stored as position 0.
        ini.WriteInteger(kSection, IoStatusKey(i), MfcIOTypeToIndex(*outputs[i].status));
    }
    ini.WriteBool(kSection, kIoCustom, c.Mfc_IO_Custom);
    ini.WriteBool(kSection, kIoPowOnSet, c.Mfc_IO_PowOnSet);
    ini.WriteInteger(kSection, kIoDelayTime, c.Mfc_IO_DelayTime);
    ini.WriteInteger(kSection, kIoStatus, c.Mfc_IO_Status);
    ini.WriteInteger(kSection, kAudioMclk, c.AUDIO_MCLK);
    ini.WriteInteger(kSection, kAudioFps, c.AUDIO_FPS);
}

// Saving happens in UpdateFile. The overload that takes an ini leaves that call to its caller, who
// can combine several changes into one save.
void WriteMfcConfig(const std::filesystem::path& path, const tag_MfcConfig& config) {
    win::IniFile ini(path);
    WriteMfcConfig(ini, config);
    ini.UpdateFile();
}

// Running the normal reader on an ini without keys makes each setting take its default, so the
// defaults are defined in one place. BRI_TYPE keeps whatever a new record holds.
tag_MfcConfig DefaultMfcConfig() {
    win::IniFile empty{std::filesystem::path()};
    tag_MfcConfig config;
    ReadMfcConfig(empty, config);
    return config;
}

}  // namespace kav::cfg
