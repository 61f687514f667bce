// The firmware selection of a receiving card with the real version read, against the simulator: the
// card's catalog entry decides the flash layout, its flash holds the images' function codes.
#include <gtest/gtest.h>

#include "config/link/firmware/firmware_select.h"
#include "config/link/search/card_version_reader.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/library_catalogs.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// Puts a different function code into each of two flash images of one receiving card, so a test
// can select by code and see which location was chosen. The library catalogs are filled for the
// fixture's lifetime, since they are shared beyond it.
class FirmwareSwitchTest : public ::testing::Test {
  protected:
    FirmwareSwitchTest() : rig_(sim::testing::SerialSimRig::OneDeviceWithCards(2, 0)) {
        cfg::LibraryCatalogs().controllers = cfg::LoadControllerList();
        rig_.packet.SetDst_addr(0);
        rig_.packet.SetController_Class(1);
        how_.bootAddress = 0;
        how_.mismatchText = "mismatch";
        how_.text = "Switch";
        // The simulated card (its catalog entry: series 1, function series 1) runs location 1.
        PutCode(0x100000, 0x1111);
        PutCode(0x140000, 0x2222);
    }
    // Empties the shared catalogs again, so later tests do not depend on this fixture having run.
    ~FirmwareSwitchTest() override { cfg::LibraryCatalogs().controllers = cfg::TCatalog{}; }

    // Writes the code low byte first at offsets 29 and 30, after two zero bytes: for the image at
    // 0x100000 it lands at 0x10001D and 0x10001E.
    void PutCode(uint32_t image, uint16_t code) {
        Card().flash.Write(image + 27,
                           Bytes{0, 0, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)});
    }
    sim::SimCard& Card() { return *rig_.controller().ReceivingCard(0, 0, 0); }

    testing::LinkOpRig rig_;
    TFirmwareSwitch how_;
    cfg::tag_ReadVersion version_;
    TSwitchOutcome outcome_;
};

TEST_F(FirmwareSwitchTest, VersionInfoCarriesTheRunningImagesCode) {
    auto call = rig_.Call();
    ASSERT_TRUE(ReadCardVersionInfo(call, CardVersionReader(rig_.catalog, "Version"), version_, "Version"));
    EXPECT_EQ(version_.Controller_Type, sim::kSimReceivingCardType);
    EXPECT_EQ(version_.Firmware_Location, 1);
    // 0x1111 belongs to the image at 0x100000, which matches location 1; 0x2222 would mean that
    // the other image was read.
    EXPECT_EQ(version_.Function_Code, 0x1111);
}

TEST_F(FirmwareSwitchTest, CardIsSwitchedToTheLocationWithTheWantedCode) {
    auto call = rig_.Call();
    const auto reader = CardVersionReader(rig_.catalog, "Version");
    ASSERT_TRUE(SelectFirmwareByFunction(call, 0, reader, version_, how_, 0x9999, 3, 0x2222, 2, outcome_));
    EXPECT_TRUE(outcome_.switched);
    EXPECT_EQ(Card().flash.Read(0x7F000, 2), (Bytes{0x02, 0xFF})) << "boot selection of location 2";

    // Neither image was given 0x3333, so the call fails, and it must also clear the `switched`
    // flag left true by the call before.
    EXPECT_FALSE(SelectFirmwareByFunction(call, 0, reader, version_, how_, 0x9999, 3, 0x3333, 2, outcome_));
    EXPECT_FALSE(outcome_.switched);
    EXPECT_EQ(rig_.status.szMessagestr, "mismatch");
}

}  // namespace
}  // namespace kav::link
