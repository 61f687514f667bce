/*
 * Checks the JSON list behind a flash-text item: the defaults of a new one, the form it takes on
 * disk, and how reading fails. The file tests work in a temporary folder of their own.
 */
#include "player/editors/flashtext/flash_text_list.h"

#include <gtest/gtest.h>

#include "testing/temp_program_folder.h"

namespace kav::editors::flashtext {
namespace {

TEST(FlashTextList, NewListHoldsTheTemplateKeysAndValues) {
    const kav::model::Json list = NewFlashTextList();
    // The count catches an added key, which the lookups by name below would miss.
    EXPECT_EQ(list.size(), 11u);
    EXPECT_EQ(list["ProgramVersion"], "1.0");
    EXPECT_EQ(list["FileStyle"], "FLASHTEXT");
    EXPECT_EQ(list["TextList"], "Welcome to use Vodiv Aver\r\n");
    EXPECT_EQ(list["TextFontname"], "tahoma");
    EXPECT_EQ(list["TextFontsize"], 16);
    EXPECT_EQ(list["TextFontalign"], 1);
    EXPECT_EQ(list["TextFontbold"], false);
    EXPECT_EQ(list["TextFontitalic"], false);
    EXPECT_EQ(list["TextFontcolor"], 255);
    EXPECT_EQ(list["TextBackcolor"], 0);
    EXPECT_EQ(list["TextFontspace"], 0);
}

TEST(FlashTextList, NonAsciiIsWrittenAsEscapesAndReadsBack) {
    kav::testing::TempDir dir;
    kav::model::Json list = NewFlashTextList();
    list["TextList"] = "欢迎 \"é\"\r\n";
    const auto file = dir.path() / "item.ofxt";
    WriteFlashTextList(file, list);
    const std::string text = kav::testing::ReadFileText(file);
    // Asserting stops at the first byte outside ASCII instead of reporting each one.
    for (const unsigned char c : text)
        ASSERT_LT(c, 0x80u);
    // The two characters are U+6B22 and U+8FCE, written as lower-case hex escapes.
    EXPECT_NE(text.find("\\u6b22\\u8fce"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  \""), std::string::npos);  // indented
    EXPECT_EQ(ReadFlashTextList(file)["TextList"], "欢迎 \"é\"\r\n");
}

TEST(FlashTextList, UnreadableListsThrow) {
    kav::testing::TempDir dir;
    // A missing file, valid JSON whose root is an array, and text that breaks off all surface as
    // std::runtime_error.
    EXPECT_THROW(ReadFlashTextList(dir.path() / "missing.ofxt"), std::runtime_error);
    kav::testing::WriteFileText(dir.path() / "array.ofxt", "[1, 2]");
    EXPECT_THROW(ReadFlashTextList(dir.path() / "array.ofxt"), std::runtime_error);
    kav::testing::WriteFileText(dir.path() / "broken.ofxt", "{\"TextList\": ");
    EXPECT_THROW(ReadFlashTextList(dir.path() / "broken.ofxt"), std::runtime_error);
}

}  // namespace
}  // namespace kav::editors::flashtext
