/*
 * Checks how the text files for a Silan chip become the byte blocks that are written to a card,
 * from single lines up to a whole folder. Value lists turn directly into little-endian bytes,
 * while a bit table is parsed first and then laid out together with the RS items. LoadSilanBlocks
 * does both for a folder, where a missing file is accepted but a malformed one throws
 * TSilanFileError with its name and line. No link or card is involved; the folder tests work in
 * temporary directories.
 */
#include "config/link/cardblocks/silan_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/temp_program_folder.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// Four digits in the first line mean two bytes a value, eight digits mean four, low byte first:
// ABCD becomes CD AB. The comma at the end of a line is optional.
TEST(SilanValueList, FirstLineSetsTheWidth) {
    EXPECT_EQ(ParseSilanValueList({"ABCD,", "0102,", "FFFF,"}, "pm.dat", 2048),
              (Bytes{0xCD, 0xAB, 0x02, 0x01, 0xFF, 0xFF}));
    EXPECT_EQ(ParseSilanValueList({"01234567,", "89ABCDEF"}, "dm0.txt", 2048),
              (Bytes{0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89}));
    EXPECT_EQ(ParseSilanValueList({"0001", ""}, "pm.dat", 0), (Bytes{1, 0}))
        << "a blank last line is no value";
    EXPECT_TRUE(ParseSilanValueList({}, "pm.dat", 0).empty());
}

TEST(SilanValueList, CutAtTheBlockLimit) {
    // 1500 values of four bytes are 6000 bytes, more than either limit. A limit of 0 means no cut,
    // so the last call returns all of them.
    const Lines lines(1500, "0A0B0C0D,");
    EXPECT_EQ(ParseSilanValueList(lines, "dm2.txt", 4096).size(), 4096u);
    EXPECT_EQ(ParseSilanValueList(lines, "dm0.txt", 2048).size(), 2048u);
    EXPECT_EQ(ParseSilanValueList(lines, "gama_R.dat", 0).size(), 6000u);
}

struct BadFile {
    const char* name;
    Lines lines;
    // Counted from 1, as in the error message.
    std::size_t line;
};

TEST(SilanValueList, BadValuesAreRefusedWithFileAndLine) {
    // A blank line is refused when values follow it, unlike the blank last line accepted above.
    // Once the first line has set the width, a value of another length is an error.
    const BadFile cases[] = {
        {"first line of no known width", {"ABC,", "0001,"}, 1},
        {"malformed value", {"ABCD,", "01G2,"}, 2},
        {"missing value", {"ABCD,", "", "0001,"}, 2},
        {"short value", {"ABCD,", "12,"}, 2},
        {"extra value", {"ABCD,", "0001,0002"}, 2},
        {"short value in the wide form", {"01234567", "0123456,"}, 2},
    };
    for (const auto& c : cases) {
        try {
            ParseSilanValueList(c.lines, "dm1.txt", 2048);
            // Reached only when the parser returns normally; without it a case that is wrongly
            // accepted would pass in silence.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const TSilanFileError& e) {
            EXPECT_EQ(e.file(), "dm1.txt") << c.name;
            EXPECT_EQ(e.line(), c.line) << c.name;
            EXPECT_NE(std::string(e.what()).find("dm1.txt, line " + std::to_string(c.line)),
                      std::string::npos);
        }
    }
}

TEST(SilanBitTable, HeaderRepeatAndBitData) {
    // Only the first field of a data line counts, so xx is ignored although it is no number. Four
    // digits give two bytes, low byte first, and two digits give one: 2 + 1 + 1 = 4 bytes after
    // the fixed 384.
    const auto table = ParseSilanBitTable({"05,03,01,02,04", "1234,xx", "7F", "bc"}, "bit.txt");
    const Bytes block = BuildSilanBitBlock(table, {0x1100, 0x2233});
    ASSERT_EQ(block.size(), 384u + 4);
    EXPECT_EQ((Bytes{block[0], block[1], block[2], block[3]}), (Bytes{3, 1, 2, 4}));
    EXPECT_EQ((Bytes{block[127], block[128], block[129], block[130], block[131]}), (Bytes{0, 5, 5, 5, 0}));
    // Of each RS item only the high byte is stored, from offset 256: 0x1100 gives 0x11 and 0x2233
    // gives 0x22.
    EXPECT_EQ((Bytes{block[256], block[257], block[258]}), (Bytes{0x11, 0x22, 0}));
    EXPECT_EQ(Bytes(block.begin() + 384, block.end()), (Bytes{0x34, 0x12, 0x7F, 0xBC}));

    const auto shortHeader = ParseSilanBitTable({"05,02,"}, "bit.txt");
    EXPECT_EQ(shortHeader.header, (std::array<uint8_t, 5>{5, 2, 0, 0, 0}));
}

TEST(SilanBitTable, BadLinesAreRefused) {
    // The fields are hexadecimal, so 100 is 256 and does not fit a header byte. Three digits in a
    // data line are read as a single byte and not widened to two, which is why 1FF is refused.
    const BadFile cases[] = {
        {"six header values", {"1,2,3,4,5,6"}, 1},
        {"header value beyond a byte", {"100,1"}, 1},
        {"malformed header", {"1,z"}, 1},
        {"missing first field", {"1,2", ",5"}, 2},
        {"value beyond 16 bits", {"1,2", "12345"}, 2},
        {"three digits beyond a byte", {"1,2", "1FF"}, 2},
    };
    for (const auto& c : cases) {
        try {
            ParseSilanBitTable(c.lines, "bit.txt");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const TSilanFileError& e) {
            EXPECT_EQ(e.line(), c.line) << c.name;
        }
    }
}

TEST(SilanBlocks, MissingFilesGiveEmptyBlocksAndTheRsItems) {
    kav::testing::TempDir dir;
    cfg::TRxc_DPARA d;
    auto item = std::make_unique<cfg::TRxc_RSTableItem>();
    item->RSTableItem = 0xAB00;
    d.AddRSTableItem_HR(std::move(item));
    const TSilanBlocks blocks = LoadSilanBlocks(dir.path(), d);
    ASSERT_EQ(blocks.rsTable.size(), 384u);
    EXPECT_EQ(blocks.rsTable[256], 0xAB);
    // The high byte of the one RS item is the only byte that is not zero: 384 - 1 = 383.
    EXPECT_EQ(std::count(blocks.rsTable.begin(), blocks.rsTable.end(), 0), 383);
    EXPECT_EQ(blocks.rowOrder, Bytes(384, 0));
    EXPECT_TRUE(blocks.pm.empty());
    EXPECT_TRUE(blocks.gamma[2].empty());

    d.Gamma_Type = cfg::GammaType_Advanced;
    d.Custom_GAMR[1] = 0x0304;
    const TSilanBlocks custom = LoadSilanBlocks(dir.path(), d);
    // All three colours take the custom red table; entry 1 stands in bytes 2 and 3, low byte
    // first.
    for (const auto& g : custom.gamma) {
        ASSERT_EQ(g.size(), 512u);
        EXPECT_EQ((Bytes{g[2], g[3]}), (Bytes{0x04, 0x03}));
    }
}

TEST(SilanBlocks, ABadLaterFileRefusesTheWholeSet) {
    kav::testing::TempDir dir;
    // A good file that comes with the bad one: its values must not be returned, since the
    // exception leaves the caller without any blocks.
    kav::testing::WriteFileText(dir.path() / "pm.dat", "0001,\r\n0002,\r\n");
    kav::testing::WriteFileText(dir.path() / "dm2.txt", "00000001,\r\n0000000X,\r\n");
    cfg::TRxc_DPARA d;
    try {
        LoadSilanBlocks(dir.path(), d);
        ADD_FAILURE() << "accepted";
    } catch (const TSilanFileError& e) {
        EXPECT_EQ(e.file(), "dm2.txt");
        EXPECT_EQ(e.line(), 2u);
    }
}

}  // namespace
}  // namespace kav::link
