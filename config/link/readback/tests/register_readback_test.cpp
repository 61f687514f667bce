// The register model of a high-refresh screen read back from the parameter area's register block.
#include "config/link/readback/register_readback.h"

#include <gtest/gtest.h>

#include "config/link/readback/param_areas.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/registers/pwm_mode2.h"
#include "config/model/screen/screen.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;

// catalog_ is built from chips_.list and the address of mutex_, so both members have to stay
// declared above it.
class RegisterReadbackTest : public ::testing::Test {
  protected:
    cfg::TCatalog chips_ = cfg::LoadChipTypeList();
    std::mutex mutex_;
    TChipCatalog catalog_{chips_.list, &mutex_};
    testing::LinkOpRig rig_;
};

TEST_F(RegisterReadbackTest, ModelTakesItsValuesFromTheRegisterBlock) {
    cfg::TScreen written;
    cfg::TPWM_Mode2Class source(written, written.DPara(), {}, 24);
    // The two currents differ from each other, so a swap of the R and B fields on the way back
    // would fail the comparisons below.
    source.reg1_CurrentGain_R = 17;
    source.reg1_CurrentGain_B = 40;
    const auto block = source.BuildRegdata(cfg::ScanJson::object(), written.DPara());
    Bytes area(kRxcParamAreaSize, 0);
    // The register block starts 960 bytes into the parameter area; the bytes around it stay zero.
    std::copy(block.begin(), block.end(), area.begin() + 960);

    cfg::TScreen screen;  // SUM2032: chip 1, 0, 1, register mode 2, no RS table
    screen.Chip_ID = 1;
    screen.Chip_ID_Sub = 0;
    screen.Chip_ID_Ord = 1;
    auto call = rig_.Call();
    ASSERT_TRUE(ReadRegisterModelBack(call, 0, screen, area, catalog_, {}));
    EXPECT_TRUE(screen.DPara().Pwm_Register_HR);
    EXPECT_FALSE(screen.DPara().RSTable_Enabled_HR);
    // The cast gives null both when there is no model and when the model is of another class, and
    // the assertion stops the test before the pointer is used.
    const auto* model = dynamic_cast<const cfg::TPWM_Mode2Class*>(screen.DPara().Pwm_HR.get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->reg1_CurrentGain_R, 17);
    EXPECT_EQ(model->reg1_CurrentGain_B, 40);
}

// Having no registers is not a failure: the call still returns true and leaves the flag false and
// the model pointer null.
TEST_F(RegisterReadbackTest, ChipWithoutRegistersGetsNoModel) {
    cfg::TScreen screen;
    screen.Chip_ID = 0;
    screen.Chip_ID_Sub = 0;
    screen.Chip_ID_Ord = 0;
    auto call = rig_.Call();
    ASSERT_TRUE(ReadRegisterModelBack(call, 0, screen, Bytes(kRxcParamAreaSize, 0), catalog_, {}));
    EXPECT_FALSE(screen.DPara().Pwm_Register_HR);
    EXPECT_EQ(screen.DPara().Pwm_HR, nullptr);
}

}  // namespace
}  // namespace kav::link
