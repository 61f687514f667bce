#pragma once
// The register configuration with the library's catalogs as the card sends need them: the controller
// list, the register models, and a chip catalog of one driver chip whose firmware row asks for location
// 1 with the function code 0x0123 (291). The screen has one sending-card area and no high refresh.
#include <gtest/gtest.h>

#include <memory>

#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/registers/tests/register_fixture.h"

namespace kav::cfg::test {

inline constexpr const char* kOneChipCatalog = R"(
    <Root_ChipType><Series_List><Series>
      <ChipType Chip_Name="T" Chip_ID="0" Chip_ID_Sub="0" Chip_ID_Ord="0"><Firmware>
        <Firmware_Info HighRefresh="0" ModuleType="0" RouteSeq="1" Firmware_Location="1" Function_Code="291"/>
      </Firmware></ChipType>
    </Series></Series_List></Root_ChipType>)";

class CatalogFixture : public RegisterFixture {
  protected:
    // `chipCatalog`: the chip catalog's text, kOneChipCatalog unless a fixture needs more of the chip.
    explicit CatalogFixture(const char* chipCatalog = kOneChipCatalog) : chipCatalog_(chipCatalog) {}

    void SetUp() override {
        RegisterFixture::SetUp();
        InstallPwmModelFactory();
        auto& catalogs = LibraryCatalogs();
        catalogs.controllers = LoadControllerList();
        catalogs.chips = LoadCatalogText(chipCatalog_, "Root_ChipType", "Series_List");
        tx.Rxc_HighRefresh = 0;
        screen().AddTxcInfo(std::make_unique<TTxcInfo>());
    }
    void TearDown() override {
        auto& catalogs = LibraryCatalogs();
        catalogs.controllers = TCatalog{};
        catalogs.chips = TCatalog{};
        RegisterFixture::TearDown();
    }

  private:
    const char* chipCatalog_;
};

}  // namespace kav::cfg::test
