// The settings file "lockconfig.ini".
#include "capture-sender/core/fencel_settings.h"

#include <gtest/gtest.h>

#include "platform/win/ini_file.h"
#include "testing/temp_program_folder.h"

namespace kav::fencel {
namespace {

// The file exists and holds a Left key, but under another section, so a reader that ignored
// section names would take 9 for the frame's position.
TEST(FencelSettingsTest, FileWithoutTheSectionGivesTheDefaults) {
    kav::testing::TempDir dir;
    kav::testing::WriteFileText(dir / "lockconfig.ini", "[other]\nLeft=9\n");
    const FencelSettings s = ReadSettings(dir / "lockconfig.ini");
    // This comparison only proves that the reader and a default-constructed value agree. The
    // literal numbers below pin the defaults themselves, so changing one in the struct fails here.
    EXPECT_EQ(s, FencelSettings{});
    EXPECT_EQ(s.width, 400);
    EXPECT_EQ(s.height, 300);
    EXPECT_EQ(s.outerColor, kColorBlack);
    EXPECT_EQ(s.middleColor, kColorRed);
    EXPECT_EQ(s.screenWidth, 512);
    EXPECT_EQ(s.screenHeight, 384);
    EXPECT_FALSE(s.zoom);
    EXPECT_FALSE(s.autoStart);
}

// Both directions are needed: a -1 already in a file must not reach the adapter index, and a -1
// held in memory must not be put back. LanguageId=40 shows that an unlisted language number also
// falls back to 0.
TEST(FencelSettingsTest, AdapterMinusOneReadsAndWritesAsZero) {
    kav::testing::TempDir dir;
    const auto file = dir / "lockconfig.ini";
    kav::testing::WriteFileText(file, "[show]\nAdapter=-1\nLanguageId=40\n");
    FencelSettings s = ReadSettings(file);
    EXPECT_EQ(s.adapter, 0);
    EXPECT_EQ(s.languageId, 0);
    s.adapter = -1;
    WriteSettings(file, s);
    // The fallback "?" tells a key that is missing from one written as 0.
    EXPECT_EQ(win::IniFile(file).ReadString("show", "Adapter", "?"), "0");
}

TEST(FencelSettingsTest, EveryKeyRoundTrips) {
    kav::testing::TempDir dir;
    const auto file = dir / "lockconfig.ini";
    FencelSettings s;
    s.left = 12;
    s.top = -3;
    s.width = 640;
    s.height = 360;
    // This colour has no name, so it is written as a dollar sign and eight hex digits; white below
    // has one and becomes clWhite.
    s.outerColor = 0x00FF8040;
    s.middleColor = 0xFFFFFF;
    s.screenWidth = 1024;
    s.screenHeight = 768;
    s.zoom = true;
    s.languageId = 10;
    s.adapter = 2;
    s.autoStart = true;
    WriteSettings(file, s);
    EXPECT_EQ(ReadSettings(file), s);
    const win::IniFile ini(file);
    EXPECT_EQ(ini.ReadString("show", "linecolor1", ""), "$00FF8040");
    EXPECT_EQ(ini.ReadString("show", "linecolor2", ""), "clWhite");
    EXPECT_EQ(ini.ReadString("show", "Zoom", ""), "1");
    // The comparison depends on order as well as on names, so a key that is added, renamed or
    // moved in the writer has to be changed here too.
    EXPECT_EQ(
        ini.ReadSection("show"),
        (std::vector<std::string>{"Left", "Top", "Width", "Height", "linecolor1", "linecolor2", "ScreenWidth",
                                  "ScreenHeight", "LanguageId", "Adapter", "Zoom", "Auto"}));
}

TEST(FencelSettingsTest, ColourText) {
    struct Case {
        const char* text;
        FrameColor value;
    };
    // Red sits in the low byte: decimal 255 is 0x0000FF and equals clRed, while blue is 0xFF0000.
    // Names match in upper, lower or mixed case.
    const Case cases[] = {{"clblack", 0x000000},   {"clRed", 0x0000FF}, {"CLBLUE", 0xFF0000},
                          {"$0000FF00", 0x00FF00}, {"255", 0x0000FF},   {"nonsense", 0x123456}};
    // The fallback 0x123456 differs from the results of the readable texts, so a failed parse
    // cannot pass for a good one.
    for (const Case& c : cases)
        EXPECT_EQ(ColorFromText(c.text, 0x123456), c.value) << c.text;
    EXPECT_EQ(ColorToText(0x0000FF), "clRed");
    EXPECT_EQ(ColorToText(0x102030), "$00102030");
}

}  // namespace
}  // namespace kav::fencel
