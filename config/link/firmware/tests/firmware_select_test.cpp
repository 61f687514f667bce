/*
 * Checks how a firmware location is chosen, by number or by function code, and how the running
 * code gets into the version record. The version read is replaced by a callable that fills in a
 * chosen record, while other traffic goes to the simulated card. Each test therefore places codes
 * in flash or in the loader's list, runs the selection, and compares the outcome with what the
 * card holds afterwards. The fixture fills the global controller catalog before each test and
 * empties it again.
 */
#include "config/link/firmware/firmware_select.h"

#include <gtest/gtest.h>

#include "config/link/firmware/tests/firmware_rig.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/library_catalogs.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// These equal the Controller_Type values of the catalog in SetUp: 0x0101 is 257 and 0x0202 is 514.
constexpr uint16_t kSeries1 = 0x0101;
constexpr uint16_t kSeries2 = 0x0202;

class FirmwareSelectTest : public testing::FirmwareRig {
  protected:
    void SetUp() override {
        FirmwareRig::SetUp();
        // The entries carry no flash attributes, so the default layout applies and the tests can
        // use its addresses directly.
        cfg::LibraryCatalogs().controllers = cfg::LoadCatalogText(
            R"(<Root_Controller><Class_List><Controller_Class_List Controller_Class="1"><Controller_List>
                 <Controller Controller_Type="257" Protocol_Series="1" Function_Series="1"/>
                 <Controller Controller_Type="514" Protocol_Series="2"/>
               </Controller_List></Controller_Class_List></Class_List></Root_Controller>)",
            "Root_Controller", "Class_List");
        how_.bootAddress = kCard;
        how_.mismatchText = "mismatch";
        how_.text = "Check";
    }
    void TearDown() override {
        // The catalog is global to the process; left filled, it would carry these controllers into
        // later tests.
        cfg::LibraryCatalogs().controllers = cfg::TCatalog{};
        FirmwareRig::TearDown();
    }
    // A card that reports this version record.
    TVersionReader Reports(uint16_t type, uint8_t location, uint16_t code = 0) {
        // Captures copies of the arguments, because the reader runs after this method has
        // returned.
        return [=, this](TCommandCall&, uint16_t, uint16_t, cfg::tag_ReadVersion& v) {
            v = {};
            v.Controller_Type = type;
            v.Firmware_Location = location;
            v.Function_Code = code;
            // Any type other than kSeries1 reports series 2, including the 0x7777 used for the
            // unknown controller.
            v.Protocol_Series = type == kSeries1 ? 1 : 2;
            v.Version_Byte0_Bit0 = 1;
            return true;
        };
    }
    // The code lies at offset 29, low byte first, after two zero bytes. Code 0x1234 for an image
    // at 0x100000 puts 0x34 at 0x10001D and 0x12 at 0x10001E.
    void PutCode(uint32_t address, uint16_t code) {
        Card().flash.Write(address + 27,
                           Bytes{0, 0, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)});
    }

    TFirmwareSwitch how_;
    cfg::tag_ReadVersion version_;
    TSwitchOutcome outcome_;
};

// Location 1 starts at 0x100000 by default, and the reader reports code 0, so 0x4444 can come only
// from flash.
TEST_F(FirmwareSelectTest, SeriesOneRunningLocationWritesNothing) {
    PutCode(0x100000, 0x4444);
    uint16_t code = 0;
    ASSERT_TRUE(
        SelectFirmwareLocation(call_, kCard, Reports(kSeries1, 1), version_, how_, 1, code, outcome_));
    EXPECT_EQ(code, 0x4444);
    EXPECT_FALSE(outcome_.switched);
    EXPECT_TRUE(outcome_.bit0);
    EXPECT_TRUE(Card().erases.empty());
}

TEST_F(FirmwareSelectTest, SeriesOneSwitchRewritesTheBootSelection) {
    PutCode(0x140000, 0x5555);
    uint16_t code = 0;
    ASSERT_TRUE(
        SelectFirmwareLocation(call_, kCard, Reports(kSeries1, 0), version_, how_, 2, code, outcome_));
    EXPECT_TRUE(outcome_.switched);
    // The record is the single location byte; the 0xFF after it shows an erased sector with
    // nothing more written.
    EXPECT_EQ(Card().flash.Read(0x7F000, 2), (Bytes{2, 0xFF}));
}

TEST_F(FirmwareSelectTest, FactoryImageStandsInForLocationZero) {
    PutCode(0x80000, 0x1111);  // the factory image and location 0 share the default address
    // No image on the card holds 0x9999, so the result turns on the second code. The reported
    // location 7 is outside 0-3, for which the layout falls back to 0x80000.
    ASSERT_TRUE(SelectFirmwareByFunction(call_, kCard, Reports(kSeries1, 7), version_, how_, 0x9999, 0,
                                         0x1111, 0, outcome_));
    EXPECT_FALSE(outcome_.switched) << "the factory image already has the code";
    PutCode(0x100000, 0x2222);
    ASSERT_TRUE(SelectFirmwareByFunction(call_, kCard, Reports(kSeries1, 7), version_, how_, 0x9999, 0,
                                         0x2222, 1, outcome_));
    EXPECT_TRUE(outcome_.switched);
    EXPECT_EQ(Card().flash.Read(0x7F000, 1), Bytes{1});
    // 0x80000 still holds 0x1111, so neither code matches and the configured mismatch text becomes
    // the status message.
    EXPECT_FALSE(SelectFirmwareByFunction(call_, kCard, Reports(kSeries1, 7), version_, how_, 0x9999, 0,
                                          0x3333, 0, outcome_));
    EXPECT_EQ(status_.szMessagestr, "mismatch");
}

TEST_F(FirmwareSelectTest, SeriesTwoBootsTheListedLocation) {
    Loader([](sim::SimLoaderCard& c) {
        c.firmwareList = {sim::SimFirmwareListEntry(0, 0, 0x0A0A, 0x80000, 1),
                          sim::SimFirmwareListEntry(0, 1, 0x0B0B, 0x100000, 1)};
        return 0;
    });
    // The card runs 0x0A0A at location 0, and the list places 0x0B0B at location 1, which is where
    // the loader must boot.
    ASSERT_TRUE(SelectFirmwareByFunction(call_, kCard, Reports(kSeries2, 0, 0x0A0A), version_, how_, 0x0B0B,
                                         0, 0, 0, outcome_));
    EXPECT_TRUE(outcome_.switched);
    EXPECT_EQ(Loader([](sim::SimLoaderCard& c) { return c.bootLocation; }), 1);
    // 0x0C0C is in no list entry, so there is nothing to boot.
    EXPECT_FALSE(SelectFirmwareByFunction(call_, kCard, Reports(kSeries2, 0), version_, how_, 0x0C0C, 0, 0, 0,
                                          outcome_));
    uint16_t code = 0;
    // The reader still reports location 0 although the loader now boots 1, so no switch is due. It
    // also reports code 0, hence 0x0A0A must come from the list.
    ASSERT_TRUE(
        SelectFirmwareLocation(call_, kCard, Reports(kSeries2, 0), version_, how_, 0, code, outcome_));
    EXPECT_EQ(code, 0x0A0A);
    EXPECT_FALSE(outcome_.switched);
}

TEST_F(FirmwareSelectTest, UnknownControllerOrFailedReadGivesFalse) {
    uint16_t code = 0;
    EXPECT_FALSE(SelectFirmwareLocation(call_, kCard, Reports(0x7777, 0), version_, how_, 0, code, outcome_));
    const TVersionReader silent = [](TCommandCall&, uint16_t, uint16_t, cfg::tag_ReadVersion&) {
        return false;
    };
    EXPECT_FALSE(SelectFirmwareLocation(call_, kCard, silent, version_, how_, 0, code, outcome_));
    // With selection off, a card running location 3 passes although location 0 was asked for.
    how_.doSelect = false;
    EXPECT_TRUE(
        SelectFirmwareLocation(call_, kCard, Reports(kSeries1, 3), version_, how_, 0, code, outcome_));
    // The count also covers the two failed calls above, which must not reach the card either.
    EXPECT_EQ(rig_.controller.RequestCount(), 0u) << "only the version was read";
}

// Location 3 has the default address 0xC0000, below that of location 1. The reader supplies code
// 0, so the expected value proves the flash was read.
TEST_F(FirmwareSelectTest, VersionInfoOfSeriesOneCarriesTheRunningCode) {
    PutCode(0xC0000, 0x3131);
    cfg::tag_ReadVersion v;
    ASSERT_TRUE(ReadCardVersionInfo(call_, Reports(kSeries1, 3), v, "Version"));
    EXPECT_EQ(v.Function_Code, 0x3131);
}

}  // namespace
}  // namespace kav::link
