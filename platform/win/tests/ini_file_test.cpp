/*
 * Checks how IniFile parses, looks up, changes and saves INI text. The tests on disk share one
 * path: write or name a file in a temporary folder, work on it through an IniFile in an inner
 * scope, then read the file back after that scope has closed. They call no save function, so the
 * end of the scope is what puts changes on disk, and reading earlier would miss them. The other
 * tests feed LoadText and compare single reads, key lists or the whole of ToText.
 */
#include "platform/win/ini_file.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "testing/temp_program_folder.h"

namespace kav::win {
namespace {

using kav::testing::ReadFileText;
using kav::testing::TempDir;
using kav::testing::WriteFileText;

TEST(IniFile, WriteBackOfDefaultsMatchesGoldenFile) {
    TempDir dir;
    auto path = dir / "Settings.ini";
    // The input has a UTF-8 byte order mark, CRLF line ends and spaces around the value. The
    // expected file has none of them, so a save writes the text anew in one plain form instead of
    // patching the old bytes.
    WriteFileText(path, "\xEF\xBB\xBF[Main]\r\nLanguage = 2 \r\n");
    {
        IniFile ini(path);
        // The stored 2 beats the default 0, and the lower-case lookup leaves the spelling
        // "Language" in the saved file.
        EXPECT_EQ(ini.ReadIntegerWriteBack("main", "language", 0), 2);
        // A missing key returns its default and is also added, so it shows up in the golden text.
        // New keys go to the end of their section, a true bool is saved as 1, and the unknown
        // section Play is created after a blank line.
        EXPECT_EQ(ini.ReadStringWriteBack("Main", "UserName", "admin"), "admin");
        EXPECT_TRUE(ini.ReadBoolWriteBack("Main", "AutoPlay", true));
        EXPECT_DOUBLE_EQ(ini.ReadFloatWriteBack("Play", "Scale", 1.5), 1.5);
        EXPECT_EQ(ini.ReadIntegerWriteBack("Play", "Left", -20), -20);
    }
    EXPECT_EQ(ReadFileText(path),
              "[Main]\n"
              "Language=2\n"
              "UserName=admin\n"
              "AutoPlay=1\n"
              "\n"
              "[Play]\n"
              "Scale=1.5\n"
              "Left=-20\n");
}

TEST(IniFile, NamesMatchWithoutRegardToCase) {
    IniFile ini("");
    ini.LoadText("[Screen1]\nWidth=1920\n");
    EXPECT_EQ(ini.ReadInteger("SCREEN1", "width", 0), 1920);
    EXPECT_TRUE(ini.SectionExists("screen1"));
    EXPECT_TRUE(ini.ValueExists("Screen1", "WIDTH"));
    ini.WriteInteger("screen1", "WIDTH", 1280);  // updates the existing key, keeps its spelling
    EXPECT_EQ(ini.ToText(), "[Screen1]\nWidth=1280\n");
}

struct IntegerCase {
    const char* text;
    int32_t expected;
};

class IniIntegerValue : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniIntegerValue, ReadsWithProfileRules) {
    // The default 77 is the parsed value of no row, so a result of 77 can only mean that the text
    // was rejected.
    IniFile ini("");
    ini.LoadText(std::string("[S]\nK=") + GetParam().text + "\n");
    EXPECT_EQ(ini.ReadInteger("S", "K", 77), GetParam().expected) << GetParam().text;
}

// 0xFFFFFFFF sets all 32 bits, which as int32_t is -1, while 99999999999 does not fit and gives
// the default. Trailing characters reject the whole value: "12abc" is not read as 12. Quotes come
// off before parsing. Cases are named by index because gtest allows no signs or quotes in test
// names.
INSTANTIATE_TEST_SUITE_P(Table, IniIntegerValue,
                         ::testing::Values(IntegerCase{"42", 42}, IntegerCase{"-7", -7}, IntegerCase{"+5", 5},
                                           IntegerCase{"0x1F", 31}, IntegerCase{"0X1f", 31},
                                           IntegerCase{"$FF", 255}, IntegerCase{"0xFFFFFFFF", -1},
                                           IntegerCase{"", 77}, IntegerCase{"abc", 77},
                                           IntegerCase{"12abc", 77}, IntegerCase{"1.5", 77},
                                           IntegerCase{"0x", 77}, IntegerCase{"99999999999", 77},
                                           IntegerCase{"\"15\"", 15}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(IniFile, DamagedValuesReadAsDefaults) {
    IniFile ini("");
    // The last two lines, one without an equals sign and one without a name, must create no key;
    // the ReadSection check below expects just the other three.
    ini.LoadText("[S]\nFlag=yes\nRatio=1.2.3\nName=\nno equals sign here\n=orphan\n");
    // Two reads with opposite defaults prove that "yes" counts as neither true nor false; one read
    // could not tell a default from a parsed value.
    EXPECT_TRUE(ini.ReadBool("S", "Flag", true));
    EXPECT_FALSE(ini.ReadBool("S", "Flag", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Ratio", 2.5), 2.5);
    EXPECT_EQ(ini.ReadString("S", "Name", "x"), "");  // present but empty is not missing
    EXPECT_EQ(ini.ReadString("S", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"Flag", "Ratio", "Name"}));
}

TEST(IniFile, FirstOfDuplicateKeysWinsAndSectionsMerge) {
    IniFile ini("");
    // Names ignore case, so K=2 repeats k=1 and is dropped, and [a] continues [A] instead of
    // opening a third section.
    ini.LoadText("[A]\nk=1\nK=2\n[B]\nx=1\n[a]\nother=3\n");
    EXPECT_EQ(ini.ReadInteger("A", "k", 0), 1);
    EXPECT_EQ(ini.ReadInteger("A", "other", 0), 3);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B"}));
}

// A large file with every key, its case-insensitive duplicate and a later section merge; loading it
// must not compare every key with every other (see the INI benchmark for the timing).
TEST(IniFile, LargeSectionKeepsFirstOfEachKey) {
    constexpr int kKeys = 50000;
    std::string text = "[S]\n";
    for (int i = 0; i < kKeys; ++i)
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    // KEY7 repeats Key7, whose value 7 must stay, and [s] reopens S after T has come between.
    text += "KEY7=dup\n[T]\nx=1\n[s]\nlate=2\n";
    IniFile ini("");
    ini.LoadText(text);
    // The 50000 generated keys plus "late" make 50001; the repeated KEY7 adds nothing.
    EXPECT_EQ(ini.ReadSection("S").size(), static_cast<size_t>(kKeys) + 1);
    EXPECT_EQ(ini.ReadString("s", "key7", ""), "7");
    EXPECT_EQ(ini.ReadInteger("S", "Key49999", 0), 49999);
    EXPECT_EQ(ini.ReadInteger("S", "late", 0), 2);
    // Removing a key or a section must not upset the lookup of those that remain: Key2 and Key3
    // still have to give their own values afterwards.
    ini.DeleteKey("S", "Key0");
    ini.WriteString("S", "KEY1", "one");
    EXPECT_FALSE(ini.ValueExists("S", "Key0"));
    EXPECT_EQ(ini.ReadString("S", "Key1", ""), "one");
    EXPECT_EQ(ini.ReadInteger("S", "Key2", 0), 2);
    ini.EraseSection("T");
    EXPECT_EQ(ini.ReadInteger("S", "Key3", 0), 3);
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"S"}));
}

// A line break in a value would start new lines, and so new keys, in the file.
TEST(IniFile, ValuesWithLineBreaksAreRefused) {
    IniFile ini("");
    ini.LoadText("[User]\nUserName1=admin\n");
    for (const char* value : {"a.qy\nUserName9=intruder", "a.qy\rUserName9=intruder"}) {
        EXPECT_THROW(ini.WriteString("User", "RecentFile", value), std::invalid_argument);
        EXPECT_THROW(ini.WriteString("User", "RecentFile\nUserName9", "x"), std::invalid_argument);
    }
    // A refused write leaves no trace: neither the key nor the modified flag may change.
    EXPECT_EQ(ini.ToText(), "[User]\nUserName1=admin\n");
    EXPECT_FALSE(ini.modified());
}

TEST(IniFile, Utf8TextRoundTrips) {
    TempDir dir;
    {
        IniFile ini(dir / "u.ini");
        ini.WriteString("节目", "名称", "显示屏 1");
    }
    IniFile again(dir / "u.ini");
    EXPECT_EQ(again.ReadString("节目", "名称", ""), "显示屏 1");
}

TEST(IniFile, EraseAndDeleteMarkModifiedAndPersist) {
    TempDir dir;
    WriteFileText(dir / "e.ini", "[A]\nx=1\ny=2\n[B]\nz=3\n");
    {
        IniFile ini(dir / "e.ini");
        EXPECT_FALSE(ini.modified());
        ini.DeleteKey("a", "X");
        ini.EraseSection("b");
        EXPECT_TRUE(ini.modified());
    }
    EXPECT_EQ(ReadFileText(dir / "e.ini"), "[A]\ny=2\n");
}

TEST(IniFile, UnchangedFileIsNotRewritten) {
    TempDir dir;
    const std::string original = "; comment kept\n[A]\nx = 1\n";
    WriteFileText(dir / "c.ini", original);
    {
        IniFile ini(dir / "c.ini");
        // The key exists, so the write-back read changes nothing and the file keeps its comment
        // and the spaces in "x = 1", which a save would have turned into "x=1".
        EXPECT_EQ(ini.ReadIntegerWriteBack("A", "x", 5), 1);
    }
    EXPECT_EQ(ReadFileText(dir / "c.ini"), original);
}

}  // namespace
}  // namespace kav::win
