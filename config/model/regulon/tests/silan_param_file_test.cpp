/*
 * Checks the text form of parameter buffers in both directions: hex lines read into bytes, and
 * words formatted into lines that read back to the same bytes. Words are stored low byte first, so
 * the byte pairs of a line appear in reverse order in the buffer. The tests that touch the disk
 * each work in their own temporary folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/model/regulon/silan_param_file.h"
#include "testing/temp_program_folder.h"

namespace kav::cfg {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SilanParamFile, BothLineFormsRead) {
    struct Case {
        const char* name;
        std::string text;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"16-bit", "ABCD,\r\n0012,\r\n", {0xCD, 0xAB, 0x12, 0x00}},
        {"16-bit, later long line cut to four digits", "0001,\r\n12345,\r\n", {0x01, 0x00, 0x34, 0x12}},
        {"16-bit, lower case", "ab0f,\r\n", {0x0F, 0xAB}},
        {"32-bit with comma", "0123ABCD,\r\n00000010,\r\n", {0xCD, 0xAB, 0x23, 0x01, 0x10, 0, 0, 0}},
        {"32-bit without comma",
         "0123ABCD\r\nFFFFFFFF\r\n",
         {0xCD, 0xAB, 0x23, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"no final line end", "00FF,\r\n0100,", {0xFF, 0x00, 0x00, 0x01}},
        {"empty", "", {}},
    };
    kav::testing::TempDir dir;
    for (const auto& c : cases) {
        // One path serves all cases, so each write has to replace the previous text; the last case
        // expects no bytes left over.
        const auto path = dir.path() / "pm.dat";
        kav::testing::WriteFileText(path, c.text);
        EXPECT_EQ(ReadSilanParamBuffer(path), c.bytes) << c.name;
    }
    // A missing file gives an empty buffer, the same result as an empty file, while a bad digit in
    // an existing file throws.
    EXPECT_TRUE(ReadSilanParamBuffer(dir.path() / "missing.dat").empty());
    kav::testing::WriteFileText(dir.path() / "bad.dat", "0001,\r\nXY12,\r\n");
    EXPECT_THROW(ReadSilanParamBuffer(dir.path() / "bad.dat"), std::invalid_argument);
}

TEST(SilanParamFile, LineTexts) {
    EXPECT_EQ(Hex4Line(0xAB), "00AB,\r\n");
    EXPECT_EQ(Hex4Line(0xBEEF), "BEEF,\r\n");
    // Four digits are a minimum here and not a limit: 0x12345 keeps all five, though the reader
    // takes only four from such a line.
    EXPECT_EQ(Hex4Line(0x12345), "12345,\r\n");
    EXPECT_EQ(Hex8Line(0x1A), "0000001A,\r\n");
    EXPECT_EQ(Hex8Line(0xDEADBEEF), "DEADBEEF,\r\n");
    // The bare value of the control line: padded to the digits asked for, never cut.
    EXPECT_EQ(UpperHex(0x5, 2), "05");
    EXPECT_EQ(UpperHex(0xab, 2), "AB");
    EXPECT_EQ(UpperHex(0x1F4, 2), "1F4");
    EXPECT_EQ(UpperHex(0, 1), "0");
}

TEST(SilanParamFile, WrittenLinesReadBack) {
    kav::testing::TempDir dir;
    const Bytes buffer = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0x00, 0x80};
    std::string text16, text32;
    // Bytes 01 02 form the word 0x0201 and the line "0201,". Eight bytes therefore make four short
    // lines or two long ones.
    for (std::uint32_t w : Words16(buffer))
        text16 += Hex4Line(w);
    for (std::uint32_t w : Words32(buffer))
        text32 += Hex8Line(w);
    ASSERT_TRUE(WriteSilanTextFile(dir.path() / "a.dat", text16));
    ASSERT_TRUE(WriteSilanTextFile(dir.path() / "b.dat", text32));
    EXPECT_EQ(ReadSilanParamLines(dir.path() / "a.dat").size(), 4u);
    EXPECT_EQ(ReadSilanParamLines(dir.path() / "b.dat").size(), 2u);
    EXPECT_EQ(ReadSilanParamBuffer(dir.path() / "a.dat"), buffer);
    EXPECT_EQ(ReadSilanParamBuffer(dir.path() / "b.dat"), buffer);
    EXPECT_EQ(kav::testing::ReadFileText(dir.path() / "a.dat"), "0201,\r\n0403,\r\nFFFE,\r\n8000,\r\n");
}

TEST(SilanParamFile, FileThatCannotBeCreatedIsNotWritten) {
    kav::testing::TempDir dir;
    // A missing parent folder must be reported through the result and must not be created as a
    // side effect.
    EXPECT_FALSE(WriteSilanTextFile(dir.path() / "no such folder" / "pm.dat", "0001,\r\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "no such folder"));
}

}  // namespace
}  // namespace kav::cfg
