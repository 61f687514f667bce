#pragma once
// The settings file "lockconfig.ini" beside the program: the frame's place, its colours, the LED size,
// the language, the adapter and the automatic start, all in the section "show".
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kav::fencel {

// Colours as the settings file keeps them: 0x00BBGGRR (red in the low byte).
using FrameColor = std::uint32_t;

inline constexpr FrameColor kColorBlack = 0x000000;
inline constexpr FrameColor kColorRed = 0x0000FF;

struct FencelSettings {
    int left = 0;
    int top = 0;
    int width = 400;
    int height = 300;
    FrameColor outerColor = kColorBlack;  // "linecolor1"
    FrameColor middleColor = kColorRed;   // "linecolor2"
    int screenWidth = 512;                // LED size when scaling
    int screenHeight = 384;
    bool zoom = false;  // scale to the LED size
    int languageId = 0;
    int adapter = 0;
    bool autoStart = false;

    friend bool operator==(const FencelSettings&, const FencelSettings&) = default;
};

inline constexpr std::string_view kSettingsFileName = "lockconfig.ini";
inline constexpr std::string_view kSettingsSection = "show";

// The file in the program folder.
std::filesystem::path SettingsFilePath();

// Reads the file; missing keys (or a missing file) give the defaults. "Adapter" -1 reads as 0, and a
// "LanguageId" outside 0-16 as 0 (automatic).
FencelSettings ReadSettings(const std::filesystem::path& file);

// Writes every key. Throws std::system_error when the file cannot be written.
void WriteSettings(const std::filesystem::path& file, const FencelSettings& settings);
// Writes "LanguageId" alone.
void WriteLanguageId(const std::filesystem::path& file, int languageId);

// Colour text: the standard colour names ("clBlack", "clRed", ...) for their values, otherwise "$"
// and eight hexadecimal digits. Reading takes either, names without regard to case, or a decimal
// number; anything else gives `fallback`.
std::string ColorToText(FrameColor color);
FrameColor ColorFromText(std::string_view text, FrameColor fallback);

}  // namespace kav::fencel
