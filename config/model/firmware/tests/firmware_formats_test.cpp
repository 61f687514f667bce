/*
 * Tests the parsers for single images, aggregates and packages on bytes built by the fixtures.
 * Most cases start from a valid input and change one property, so a refusal can be traced to that
 * property. The header reader reports through its result and a separate unknown-kind flag, and
 * callers treat the two differently. Aggregates and packages nest such images and add checks of
 * their own on locations, sizes and digests.
 */
#include "config/model/firmware/firmware_formats.h"

#include <gtest/gtest.h>

#include "config/model/firmware/tests/fcg_images.h"

namespace kav::cfg {
namespace {

using test::FcgFields;
using test::MakeAcg;
using test::MakeFcg;
using test::MakePackage;
using test::Pattern;

TEST(FcgHeader, LengthsTypesAndSum) {
    TFcgHeader h;
    // One byte short of the 64-byte header. This counts as damage, not as an unknown kind, so the
    // flag stays clear.
    EXPECT_FALSE(ReadFcgHeader(std::vector<uint8_t>(63, 0), true, h));
    EXPECT_FALSE(h.unknownType);
    EXPECT_TRUE(ReadFcgHeader(MakeFcg({}, {}), true, h)) << "a header alone with length and sum 0";

    auto aggregate = MakeFcg({.fileType = kFileTypeAggregate}, {});
    // An aggregate also needs its table of sub-files, so 191 bytes are too few although the
    // 64-byte header is complete.
    aggregate.resize(191);
    EXPECT_FALSE(ReadFcgHeader(aggregate, false, h));
    EXPECT_FALSE(h.unknownType);
    // The sum check is off here, so only the file type, and below it the header version, can cause
    // the refusal.
    EXPECT_FALSE(ReadFcgHeader(MakeFcg({.fileType = 3}, {}), false, h));
    EXPECT_TRUE(h.unknownType);
    EXPECT_FALSE(ReadFcgHeader(MakeFcg({.fileVersion = 0x11}, {}), false, h));
    EXPECT_TRUE(h.unknownType);

    auto image = MakeFcg({}, Pattern(300));
    EXPECT_TRUE(ReadFcgHeader(image, true, h));
    // Byte 200 is data byte 136 after the header. Flipping its lowest bit changes the sum by one,
    // which only the call with the sum check notices.
    image[200] ^= 0x01;
    EXPECT_FALSE(ReadFcgHeader(image, true, h)) << "wrong data sum";
    EXPECT_TRUE(ReadFcgHeader(image, false, h));
}

TEST(FcgHeader, Fields) {
    const auto image = MakeFcg({.controllerType = 0x0A0B,
                                .controllerClass = 8,
                                .version = 0x10010002,
                                .location = 2,
                                .functionCode = 0x5678},
                               Pattern(10));
    TFcgHeader h;
    ASSERT_TRUE(ReadFcgHeader(image, true, h));
    // The version number is written as eight hex digits after a "V", so 0x10010002 reads
    // "V10010002".
    EXPECT_EQ(h.versionText, "V10010002");
    EXPECT_EQ(FirmwareModeCode(h.versionText), 2) << "no display mode";
    EXPECT_TRUE(h.highRefresh);
    EXPECT_EQ(h.controllerType, 0x0A0B);
    EXPECT_EQ(h.controllerClass, 8);
    EXPECT_EQ(h.location, 2);
    EXPECT_EQ(h.functionCode, 0x5678);
    EXPECT_EQ(h.dataLength, 10u);
    EXPECT_EQ(h.createTime, "2026-12-16 12:00:00");
    EXPECT_EQ(FirmwareModeCode("V00000001"), 1);
    // A hex letter in this place gives -1, a result distinct from the codes 1 and 2 above.
    EXPECT_EQ(FirmwareModeCode("V000000A1"), -1);
}

TEST(AcgImage, SubFilesAndTheirChecks) {
    const FcgFields f{.location = 1};
    const auto app = MakeFcg(f, Pattern(100));
    const auto mcu = Pattern(40, 9);
    tag_AcgInfo info;
    // The application sub-file is itself a complete image with the aggregate's location, while the
    // second sub-file is plain bytes without a header.
    ASSERT_TRUE(
        ParseAcgImage(MakeAcg(f, {{kSubFileApplication, app}, {kSubFileMcu, mcu, 0xFFFFFFFF}}), info));
    ASSERT_EQ(info.Acg_f_Count, 2);
    EXPECT_EQ(info.Acg_f_data[0], app);
    EXPECT_EQ(info.Acg_f_type[1], kSubFileMcu);
    EXPECT_EQ(info.Acg_f_Destination[1], 0xFFFFFFFFu);
    EXPECT_EQ(info.Acg_FirmwareLocation, 1);

    // The inner image says location 2 and the aggregate 1; this one mismatch refuses the whole
    // aggregate.
    const auto otherLocation = MakeFcg({.location = 2}, Pattern(100));
    EXPECT_FALSE(ParseAcgImage(MakeAcg(f, {{kSubFileApplication, otherLocation}}), info));

    // The table claims 100 bytes more than the 40 present. The sub-file is still listed with its
    // claimed length of 140, so a reader must look at the data and not at the length alone.
    ASSERT_TRUE(ParseAcgImage(MakeAcg(f, {{kSubFileMcu, mcu, 0, true}}), info));
    ASSERT_EQ(info.Acg_f_Count, 1);
    EXPECT_EQ(info.Acg_f_Len[0], 140u);
    EXPECT_TRUE(info.Acg_f_data[0].empty()) << "kept without data";
    EXPECT_FALSE(ParseAcgImage(std::vector<uint8_t>(191, 0), info));
}

TEST(FcgPackage, DigestsCountAndSizesAreChecked) {
    const auto first = MakeFcg({}, Pattern(200));
    // The second entry is no image at all, so the package parser checks its digest but does not
    // demand a header from it.
    const auto second = Pattern(64, 5);
    const auto good = MakePackage({{0, first}, {1, second}});
    std::vector<tag_FcgInfo> list;
    TFcgHeader h;
    ASSERT_TRUE(ParseFcgPackage(good, true, list, h));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Fcg_Location, 1);
    EXPECT_EQ(list[1].Fcg_Data, second);
    // The header returned is that of the first image, whose function code is the fixture's
    // default.
    EXPECT_EQ(h.functionCode, 0x1234);

    struct Bad {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    auto flipped = good;
    // The sizes still add up, so only the digest of the second image can reveal this change.
    flipped.back() ^= 0x80;  // in the second image
    auto moreCounted = good;
    moreCounted[0] = 3;
    auto trailing = good;
    trailing.push_back(0);
    auto cut = good;
    cut.pop_back();
    const Bad cases[] = {{"a flipped byte in the second image", flipped},
                         {"a count larger than the entries", moreCounted},
                         {"bytes after the last entry", trailing},
                         {"the last image cut short", cut},
                         {"count 0", {0}},
                         {"empty", {}}};
    for (const auto& c : cases) {
        std::vector<tag_FcgInfo> out;
        EXPECT_FALSE(ParseFcgPackage(c.bytes, true, out, h)) << c.name;
        // The first image is intact in several of these cases, yet it must not remain in the list
        // when a later one fails.
        EXPECT_TRUE(out.empty()) << c.name;
    }
    // Fixes the digest text as upper-case hex, the form in which a list entry's MD5 is compared.
    EXPECT_EQ(FirmwareMD5Text(std::vector<uint8_t>{}), "D41D8CD98F00B204E9800998ECF8427E");
}

}  // namespace
}  // namespace kav::cfg
