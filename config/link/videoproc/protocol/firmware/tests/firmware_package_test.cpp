// The package parser against packages laid out byte by byte in the tests.
#include "config/link/videoproc/protocol/firmware/firmware_package.h"

#include <gtest/gtest.h>

#include <ctime>

#include "config/link/videoproc/protocol/firmware/tests/package_bytes.h"

namespace kav::vp {
namespace {

using testing::PackageHeader;
using testing::PutSlotEntry;
using testing::PutText;
using testing::PutTypedEntry;

// A clock standing in the given local year.
win::ManualClock ClockInYear(int year) {
    // Noon in the middle of June is far from any change of year, and mktime reads the fields as
    // local time, just as the parser turns the clock back into local time. A tm_isdst of -1 lets
    // mktime work out daylight saving itself.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = 5;
    t.tm_mday = 15;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return win::ManualClock(std::chrono::system_clock::from_time_t(std::mktime(&t)));
}

// The fixed default year keeps the century in the expected texts at "20", whatever the date on
// which the tests run.
bool Parse(std::span<const uint8_t> bytes, tag_QIVfileinfo& info, int year = 2026) {
    return ParseQIVFirmwarePackage(bytes, info, ClockInYear(year));
}

// A record with values that no package here produces, so that a test can tell an untouched record
// from one that was reset.
tag_QIVfileinfo Sentinel() {
    tag_QIVfileinfo info;
    info.Filetype = 9;
    info.QIV_Type = 77;
    info.FirmwareVersion = "keep";
    info.QIV_Version = {"a", "b"};
    return info;
}

TEST(FirmwarePackageTest, ShorterThanTheHeaderLeavesTheRecordUntouched) {
    auto info = Sentinel();
    // 48 bytes is one less than the 49-byte header.
    const auto bytes = PackageHeader(kPackageTypedEntries, kPackageLayout10, 48);
    EXPECT_FALSE(Parse(bytes, info));
    EXPECT_EQ(info, Sentinel());
}

TEST(FirmwarePackageTest, UnknownFormsKeepOnlyTypeAndLayout) {
    struct Case {
        uint8_t type, layout;
        std::size_t size;
    };
    // The first three sizes are one byte under the minimum of their layout; the 400-byte cases are
    // long enough, so only their type or layout can be the reason for refusal.
    const Case cases[] = {
        {1, 0x10, 111},                                  // one byte short of the layout's table
        {1, 0x11, 137}, {1, 0x12, 183}, {1, 0x13, 400},  // unknown layout
        {2, 0x11, 400}, {3, 0x10, 400},                  // unknown file type
    };
    for (const auto& c : cases) {
        // Filled afresh for each case, so any old text or number that survives the reset makes the
        // comparison fail.
        auto info = Sentinel();
        EXPECT_FALSE(Parse(PackageHeader(c.type, c.layout, c.size), info)) << c.size;
        tag_QIVfileinfo expected;
        expected.Filetype = c.type;
        expected.FileVersion = c.layout;
        EXPECT_EQ(info, expected) << int(c.type) << " " << int(c.layout);
    }
}

TEST(FirmwarePackageTest, AllSlotsAbsentIsAcceptedWithHeaderTexts) {
    tag_QIVfileinfo info;
    // 112 bytes is the exact minimum for layout 0x10. The lists still have nine slots, although
    // this layout's table describes only seven.
    ASSERT_TRUE(Parse(PackageHeader(1, 0x10, 112), info));
    EXPECT_TRUE(info.Release);
    EXPECT_EQ(info.QIV_Type, 0x1234);
    EXPECT_EQ(info.FirmwareVersion, "1.2.3.45");
    EXPECT_EQ(info.Firmwaredatetime, "2021-05-09 10:11:12");
    ASSERT_EQ(info.QIV_data.size(), 9u);
    ASSERT_EQ(info.QIV_valid.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_FALSE(info.QIV_valid[i]);
        EXPECT_TRUE(info.QIV_data[i].empty());
        EXPECT_TRUE(info.QIV_Version[i].empty());
    }
    // These three lists belong to typed entries and are not sized for a fixed-slot package.
    EXPECT_TRUE(info.QIV_FlashAddr.empty());
    EXPECT_TRUE(info.QIV_Section.empty());
    EXPECT_TRUE(info.QIV_BinType.empty());

    auto notRelease = PackageHeader(1, 0x10, 112, false);
    // Parsing into the same record again also shows that the earlier Release value is replaced.
    ASSERT_TRUE(Parse(notRelease, info));
    EXPECT_FALSE(info.Release);
}

// Layout 0x10: the processor, sending-card and LCD texts come from their images, the DSP's from the
// package header.
TEST(FirmwarePackageTest, OldLayoutTextsFromImagesAndHeader) {
    auto b = PackageHeader(1, 0x10, 0x200);
    // Header bytes 3 to 6 supply the DSP texts: 21, 5, 9 gives "V210509", and 0x33 is the software
    // byte.
    b[3] = 21;
    b[4] = 5;
    b[5] = 9;
    b[6] = 0x33;
    // 16 bytes is the shortest processor image that still gets its texts, as they end at its byte
    // 15.
    PutSlotEntry(b, 0x31 + 9 * kSlotMcu, 16, 0x100);
    PutText(b, 0x100 + 10, "230417");
    // 27 bytes is likewise the shortest sending-card image with texts, whose version ends at byte
    // 26.
    PutSlotEntry(b, 0x31 + 9 * kSlotTxc1, 27, 0x120);
    b[0x120 + 23] = 0x0A;
    b[0x120 + 24] = 0x1B;
    b[0x120 + 25] = 0x2C;
    b[0x120 + 26] = 0x3D;
    PutSlotEntry(b, 0x31 + 9 * kSlotDsp, 4, 0x1F0);
    PutSlotEntry(b, 0x31 + 9 * kSlotLcd, 32, 0x160);
    b[0x160] = 0xEE;  // dropped with the LCD image's first byte
    // The copied image starts at file byte 0x161, so its byte 15, where the version begins, is
    // file byte 0x170. The four bytes are read from the last to the first, giving "VCDAB0201".
    b[0x170] = 0x01;
    b[0x171] = 0x02;
    b[0x172] = 0xAB;
    b[0x173] = 0xCD;
    b[0x17F] = 0x77;  // last byte of the image
    PutSlotEntry(b, 0x31 + 9 * kSlotVga, 2, 0x1F8);

    tag_QIVfileinfo info;
    ASSERT_TRUE(Parse(b, info));
    EXPECT_EQ(info.QIV_Version[kSlotMcu], "V230417");
    EXPECT_EQ(info.QIV_Date[kSlotMcu], "23-04-17");
    EXPECT_EQ(info.QIV_Version[kSlotTxc1], "V3D2C1B0A");
    EXPECT_EQ(info.QIV_Date[kSlotTxc1], "3D-2C-1B");
    EXPECT_EQ(info.QIV_Function[kSlotTxc1], 0x0A);
    EXPECT_EQ(info.QIV_Version[kSlotDsp], "V210509");
    EXPECT_EQ(info.QIV_Date[kSlotDsp], "21-05-09");
    EXPECT_EQ(info.QIV_Software[kSlotDsp], 0x33);
    ASSERT_EQ(info.QIV_data[kSlotLcd].size(), 31u);
    EXPECT_EQ(info.QIV_data[kSlotLcd].front(), 0);  // file byte 0x161
    EXPECT_EQ(info.QIV_data[kSlotLcd].back(), 0x77);
    // Length and offset stay as the entry states them; only the copied image is one byte shorter.
    EXPECT_EQ(info.QIV_f_Len[kSlotLcd], 32u);
    EXPECT_EQ(info.QIV_f_offset[kSlotLcd], 0x160u);
    EXPECT_EQ(info.QIV_Version[kSlotLcd], "VCDAB0201");
    EXPECT_TRUE(info.QIV_Date[kSlotLcd].empty());
    EXPECT_TRUE(info.QIV_valid[kSlotVga]);
    EXPECT_EQ(info.QIV_data[kSlotVga].size(), 2u);
    EXPECT_TRUE(info.QIV_Version[kSlotVga].empty());
    EXPECT_FALSE(info.QIV_valid[kSlotFpga1]);  // layout 0x10 has no FPGA slots
}

TEST(FirmwarePackageTest, Layout11FpgaSlotsTakeTheirTextsFromTheEntry) {
    auto b = PackageHeader(1, 0x11, 0x100);
    // The four values follow the flag, length and offset: three for the date and one for the
    // software byte. The two 8-byte images at 0xF0 and 0xF8 fill the file exactly to its end at
    // 0x100.
    PutSlotEntry(b, 0x70, 8, 0xF0, {22, 1, 30, 0x44});
    PutSlotEntry(b, 0x7D, 8, 0xF8, {3, 12, 7, 0x45});
    b[0xF0] = 0x5A;

    tag_QIVfileinfo info;
    ASSERT_TRUE(Parse(b, info));
    EXPECT_EQ(info.QIV_Version[kSlotFpga1], "V220130");
    EXPECT_EQ(info.QIV_Date[kSlotFpga1], "22-01-30");
    EXPECT_EQ(info.QIV_Software[kSlotFpga1], 0x44);
    EXPECT_EQ(info.QIV_data[kSlotFpga1], (std::vector<uint8_t>{0x5A, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(info.QIV_Version[kSlotFpga2], "V031207");
    EXPECT_EQ(info.QIV_Software[kSlotFpga2], 0x45);
}

TEST(FirmwarePackageTest, Layout12EntrySchemeCarriesTheCenturyOfTheClock) {
    auto b = PackageHeader(1, 0x12, 0x120);
    PutSlotEntry(b, 0x31 + 15 * kSlotFpga2, 4, 0x110, {1, 2, 3, 4, 5, 0x0A});
    // The VGA entry has the same image and text bytes as the FPGA one, so its empty version can
    // only come from the kind of slot.
    PutSlotEntry(b, 0x31 + 15 * kSlotVga, 4, 0x110, {1, 2, 3, 4, 5, 0x0A});

    tag_QIVfileinfo info;
    ASSERT_TRUE(Parse(b, info, 2026));
    EXPECT_EQ(info.QIV_Version[kSlotFpga2], "V04.05.0A 2001-02-03");
    EXPECT_EQ(info.QIV_Date[kSlotFpga2], "01-02-03");
    EXPECT_EQ(info.QIV_Hardware[kSlotFpga2], 4);
    EXPECT_EQ(info.QIV_Software[kSlotFpga2], 5);
    EXPECT_EQ(info.QIV_Function[kSlotFpga2], 0x0A);
    EXPECT_TRUE(info.QIV_Version[kSlotVga].empty());  // the VGA, DVI and HDMI parts carry no texts

    // The entry stores just two digits of the year, so the same bytes read in 2105 give 2101
    // instead of 2001.
    ASSERT_TRUE(Parse(b, info, 2105));
    EXPECT_EQ(info.QIV_Version[kSlotFpga2], "V04.05.0A 2101-02-03");
}

TEST(FirmwarePackageTest, SlotPastTheEndKeepsItsEntryButGetsNoImage) {
    for (uint8_t layout : {uint8_t{0x11}, uint8_t{0x12}}) {
        auto b = PackageHeader(1, layout, 0x100);
        // The first FPGA slot lies at 49 + 15 * 7 = 154 under layout 0x12 and at 0x70 under layout
        // 0x11.
        const std::size_t at = layout == 0x12 ? 0x31 + 15 * kSlotFpga1 : 0x70;
        PutSlotEntry(b, at, 0x11, 0xF0, {1, 2, 3, 4, 5, 6});  // ends one byte past the file
        PutSlotEntry(b, 0x31, 0xFFFFFFFF, 0xFFFFFFF0);        // offset + length overflows 32 bits

        tag_QIVfileinfo info;
        ASSERT_TRUE(Parse(b, info));
        EXPECT_TRUE(info.QIV_valid[kSlotFpga1]);
        EXPECT_EQ(info.QIV_f_Len[kSlotFpga1], 0x11u);
        EXPECT_EQ(info.QIV_f_offset[kSlotFpga1], 0xF0u);
        EXPECT_TRUE(info.QIV_data[kSlotFpga1].empty());
        EXPECT_TRUE(info.QIV_data[kSlotMcu].empty());
        // The processor's texts come from its image under layout 0x11 and need the image under
        // 0x12, so they are empty in both cases.
        EXPECT_TRUE(info.QIV_Version[kSlotMcu].empty());
        // Layout 0x11 reads these texts from the entry; layout 0x12 makes them only with the image.
        EXPECT_EQ(info.QIV_Version[kSlotFpga1].empty(), layout == 0x12);
    }
}

TEST(FirmwarePackageTest, AbsentFlagIsAnyValueButOne) {
    auto b = PackageHeader(1, 0x10, 0x100);
    PutSlotEntry(b, 0x31, 4, 0xF0);
    // The entry still states a length of 4 and an offset of 0xF0, but with a flag of 2 neither is
    // taken over.
    b[0x31] = 2;
    tag_QIVfileinfo info;
    ASSERT_TRUE(Parse(b, info));
    EXPECT_FALSE(info.QIV_valid[kSlotMcu]);
    EXPECT_EQ(info.QIV_f_Len[kSlotMcu], 0u);
    EXPECT_EQ(info.QIV_f_offset[kSlotMcu], 0u);
}

TEST(FirmwarePackageTest, TypedEntriesByKind) {
    auto b = PackageHeader(2, 0x10, 0x200);
    // Five entries end at 49 + 5 * 21 = 154, well before the first image at 0x100.
    testing::PutLe16(b, 0x2F, 5);
    PutTypedEntry(b, 0, kBinMcu, 8, 0x100, {23, 6, 1, 2, 3, 0x1F}, 0x12345, 7);
    // 20 stored bytes leave 19 after the first is dropped, just enough for the version. The nines
    // are there to show that an LCD entry's own text bytes are ignored.
    PutTypedEntry(b, 1, kBinLcd, 20, 0x110, {9, 9, 9, 9, 9, 9}, 0, 0);
    b[0x110 + 16] = 0x11;
    b[0x110 + 17] = 0x22;
    b[0x110 + 18] = 0x33;
    b[0x110 + 19] = 0x44;
    // Kind 9 is one above the last known kind; its image must be copied, but its text bytes must
    // not be used.
    PutTypedEntry(b, 2, 9, 4, 0x130, {1, 1, 1, 1, 1, 1}, 0, 0);
    b[0x130] = 0xC3;
    PutTypedEntry(b, 3, kBinTxc2, 0x101, 0x100, {1, 1, 1, 1, 1, 1}, 0, 3);  // one byte past the end
    // Offset 0x200 with length 0 counts as inside the file, so the texts are built although there
    // is no image data.
    PutTypedEntry(b, 4, kBinFpga3, 0, 0x200, {4, 5, 6, 1, 2, 0xFF}, 0, 0);  // empty image at the end

    tag_QIVfileinfo info;
    ASSERT_TRUE(Parse(b, info));
    ASSERT_EQ(info.filenum, 5);
    EXPECT_TRUE(info.QIV_valid.empty());
    EXPECT_EQ(info.QIV_BinType, (std::vector<uint8_t>{0, 1, 9, 8, 6}));
    EXPECT_EQ(info.QIV_FlashAddr[0], 0x12345u);
    EXPECT_EQ(info.QIV_Section[0], 7);
    EXPECT_EQ(info.QIV_Version[0], "V02.03.1F 2023-06-01");
    EXPECT_EQ(info.QIV_Date[0], "23-06-01");
    EXPECT_EQ(info.QIV_data[0].size(), 8u);

    EXPECT_EQ(info.QIV_data[1].size(), 19u);
    EXPECT_EQ(info.QIV_Version[1], "V44332211");
    EXPECT_TRUE(info.QIV_Date[1].empty());

    EXPECT_EQ(info.QIV_data[2], (std::vector<uint8_t>{0xC3, 0, 0, 0}));
    EXPECT_TRUE(info.QIV_Version[2].empty());
    EXPECT_TRUE(info.QIV_Date[2].empty());

    // The part past the end keeps its stated length and section while its image and version stay
    // empty.
    EXPECT_EQ(info.QIV_f_Len[3], 0x101u);
    EXPECT_EQ(info.QIV_Section[3], 3);
    EXPECT_TRUE(info.QIV_data[3].empty());
    EXPECT_TRUE(info.QIV_Version[3].empty());

    EXPECT_EQ(info.QIV_Version[4], "V01.02.FF 2004-05-06");
}

TEST(FirmwarePackageTest, TypedEntryCountBoundsTheTable) {
    // The header alone is a complete typed-entry package when its count is 0.
    auto empty = PackageHeader(2, 0x10, 49);
    tag_QIVfileinfo info;
    ASSERT_TRUE(Parse(empty, info));
    EXPECT_EQ(info.filenum, 0);
    EXPECT_TRUE(info.QIV_data.empty());
    EXPECT_TRUE(info.QIV_BinType.empty());

    // Two entries need 49 + 42 bytes; one byte less is a damaged package.
    auto cut = PackageHeader(2, 0x10, 49 + 42 - 1);
    testing::PutLe16(cut, 0x2F, 2);
    EXPECT_FALSE(Parse(cut, info));
    // The refused package leaves its file type behind, while the lists from the parse before are
    // cleared.
    EXPECT_EQ(info.Filetype, 2);
    EXPECT_TRUE(info.QIV_BinType.empty());
    // One more byte brings the package to the full 91, and the same table is accepted.
    cut.push_back(0);
    EXPECT_TRUE(Parse(cut, info));
    EXPECT_EQ(info.QIV_BinType.size(), 2u);
}

}  // namespace
}  // namespace kav::vp
