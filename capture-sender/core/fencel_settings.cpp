/*
 * Loads and saves the program's settings as keys in one section of an ini file, and translates
 * colours to and from text. Reading starts from a default-constructed settings object and passes
 * each default as the fallback, so the defaults live in the struct alone, apart from the two
 * colour texts. Values that would be bad indexes are corrected while reading. Writing covers
 * either all keys or the language alone.
 */
#include "capture-sender/core/fencel_settings.h"

#include <array>
#include <cstdio>

#include "capture-sender/core/languages.h"
#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"

namespace kav::fencel {
namespace {

struct NamedColor {
    std::string_view name;
    FrameColor value;
};

// The order matters when writing, because the first match wins: 0xC0C0C0 becomes "clSilver" and
// 0x808080 "clGray". The later "clLtGray" and "clDkGray" are matched only when reading.
constexpr std::array<NamedColor, 22> kNamedColors = {{
    {"clBlack", 0x000000},      {"clMaroon", 0x000080},  {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000},       {"clPurple", 0x800080},  {"clTeal", 0x808000},  {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},     {"clRed", 0x0000FF},     {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},       {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clLtGray", 0xC0C0C0},     {"clDkGray", 0x808080},
}};

}  // namespace

std::filesystem::path SettingsFilePath() {
    return win::ProgramFolder() / kSettingsFileName;
}

std::string ColorToText(FrameColor color) {
    for (const NamedColor& named : kNamedColors) {
        if (named.value == color) return std::string(named.name);
    }
    char text[16];
    // An unnamed colour such as 0x123456 becomes "$00123456". Nine characters and the terminator
    // fit the buffer.
    std::snprintf(text, sizeof text, "$%08X", color);
    return text;
}

FrameColor ColorFromText(std::string_view text, FrameColor fallback) {
    for (const NamedColor& named : kNamedColors) {
        if (win::EqualsNoCase(named.name, text)) return named.value;
    }
    const auto number = win::IniFile::ParseInteger(text);
    // The range is checked before the cast to 32 bits, which would otherwise wrap: 0x100000000
    // would turn into 0, black.
    if (!number || *number < 0 || *number > 0xFFFFFFFFLL) return fallback;
    return static_cast<FrameColor>(*number);
}

FencelSettings ReadSettings(const std::filesystem::path& file) {
    const win::IniFile ini(file);
    const std::string_view s = kSettingsSection;
    FencelSettings out;
    out.left = ini.ReadInteger(s, "Left", out.left);
    out.top = ini.ReadInteger(s, "Top", out.top);
    out.width = ini.ReadInteger(s, "Width", out.width);
    out.height = ini.ReadInteger(s, "Height", out.height);
    // A missing key yields the text "clblack", which matches the table without regard to case. The
    // last argument covers text that is present but not a colour.
    out.outerColor = ColorFromText(ini.ReadString(s, "linecolor1", "clblack"), kColorBlack);
    out.middleColor = ColorFromText(ini.ReadString(s, "linecolor2", "clred"), kColorRed);
    out.screenWidth = ini.ReadInteger(s, "ScreenWidth", out.screenWidth);
    out.screenHeight = ini.ReadInteger(s, "ScreenHeight", out.screenHeight);
    out.zoom = ini.ReadBool(s, "Zoom", out.zoom);
    out.languageId = ini.ReadInteger(s, "LanguageId", out.languageId);
    // The presenter uses this id as an array index, so it has to lie within 0 to kLanguageCount -
    // 1.
    if (out.languageId < 0 || out.languageId >= kLanguageCount) out.languageId = 0;
    out.adapter = ini.ReadInteger(s, "Adapter", out.adapter);
    // Only the lower bound can be checked here, since the number of adapters is not known;
    // FramePresenter::f1Click checks the upper one.
    if (out.adapter < 0) out.adapter = 0;
    out.autoStart = ini.ReadBool(s, "Auto", out.autoStart);
    return out;
}

void WriteSettings(const std::filesystem::path& file, const FencelSettings& settings) {
    win::IniFile ini(file);
    const std::string_view s = kSettingsSection;
    ini.WriteInteger(s, "Left", settings.left);
    ini.WriteInteger(s, "Top", settings.top);
    ini.WriteInteger(s, "Width", settings.width);
    ini.WriteInteger(s, "Height", settings.height);
    ini.WriteString(s, "linecolor1", ColorToText(settings.outerColor));
    ini.WriteString(s, "linecolor2", ColorToText(settings.middleColor));
    ini.WriteInteger(s, "ScreenWidth", settings.screenWidth);
    ini.WriteInteger(s, "ScreenHeight", settings.screenHeight);
    ini.WriteInteger(s, "LanguageId", settings.languageId);
    // Applies the same lower limit as reading does.
    ini.WriteInteger(s, "Adapter", settings.adapter < 0 ? 0 : settings.adapter);
    ini.WriteBool(s, "Zoom", settings.zoom);
    ini.WriteBool(s, "Auto", settings.autoStart);
    ini.UpdateFile();
}

// Used when the user picks a language. The other settings held in memory, such as a frame moved
// since the last save, are not written with it.
void WriteLanguageId(const std::filesystem::path& file, int languageId) {
    win::IniFile ini(file);
    ini.WriteInteger(kSettingsSection, "LanguageId", languageId);
    ini.UpdateFile();
}

}  // namespace kav::fencel
