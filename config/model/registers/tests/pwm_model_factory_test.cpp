/*
 * Checks that a mode number leads to the right register model and back, first by calling the
 * factory directly and then through a screen copy. In the second path the installed factory is
 * used by TScreen::Assign, which takes the mode from the chip catalog, so the catalogs have to be
 * open and the factory installed before the copy is made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "config/model/catalogs/library_catalogs.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/registers/tests/register_fixture.h"

namespace kav::cfg {
namespace {

using PwmFactory = test::RegisterFixture;

TEST_F(PwmFactory, CreatesTheBuiltModesAndNothingElse) {
    const PwmModelFactory factory;
    const std::vector<std::pair<int, std::string_view>> built = {
        {1, "TPWM_Mode1Class"}, {2, "TPWM_Mode2Class"}, {4, "TPWM_Mode4Class"},
        {5, "TPWM_Mode5Class"}, {6, "TPWM_Mode6Class"},
    };
    for (const auto& [mode, name] : built) {
        auto model = factory.Create(mode, screen(), 24, pugi::xml_node(), dpara());
        ASSERT_NE(model, nullptr) << mode;
        EXPECT_EQ(model->ClassName(), name);
        EXPECT_EQ(factory.ModeOf(*model), mode);
        // These modes have no Silan file: the name reads as empty, and setting one is ignored
        // without an error.
        EXPECT_EQ(factory.SilanFileName(*model), "");
        factory.SetSilanFileName(*model, "Silan_X");
        EXPECT_EQ(factory.SilanFileName(*model), "");
    }
    // Every number from 1 to 19 has to give a model that reports the same number, while its
    // neighbours 0 and 20 give null.
    for (int mode = 1; mode <= 19; ++mode) {
        auto model = factory.Create(mode, screen(), 24, pugi::xml_node(), dpara());
        ASSERT_NE(model, nullptr) << mode;
        EXPECT_EQ(factory.ModeOf(*model), mode);
    }
    for (int mode : {0, 20, -1})
        EXPECT_EQ(factory.Create(mode, screen(), 24, pugi::xml_node(), dpara()), nullptr) << mode;
    EXPECT_EQ(factory.ModeOf(dpara()), 0) << "an object that is no register model";
}

TEST_F(PwmFactory, ScreenCopyCreatesTheCatalogChipsModel) {
    OpenLibraryCatalogs();
    InstallPwmModelFactory();
    // The three numbers together pick a chip; cases that differ only in ord lead to different
    // modes.
    struct Case {
        std::uint32_t id, sub, ord;
        std::string_view name;
    };
    // SUM2030, SUM2032, SUM2017, SUM2019, SUM2033 of the built-in chip catalog.
    const std::vector<Case> cases = {{1, 0, 0, "TPWM_Mode1Class"},
                                     {1, 0, 1, "TPWM_Mode2Class"},
                                     {0, 4, 0, "TPWM_Mode4Class"},
                                     {0, 4, 1, "TPWM_Mode5Class"},
                                     {1, 2, 2, "TPWM_Mode6Class"}};
    for (const auto& c : cases) {
        TScreen source;
        source.Chip_ID = c.id;
        source.Chip_ID_Sub = c.sub;
        source.Chip_ID_Ord = c.ord;
        TScreen copy;
        copy.Assign(source);
        ASSERT_NE(copy.DPara().Pwm_HR, nullptr) << c.name;
        EXPECT_EQ(copy.DPara().Pwm_HR->ClassName(), c.name);
        const auto& model = dynamic_cast<const TPWM_Model&>(*copy.DPara().Pwm_HR);
        // The model must belong to the copy. One tied to the source would refer to the wrong
        // screen and dangle once the source is gone.
        EXPECT_EQ(&model.Owner(), &copy);
        EXPECT_EQ(model.FMax_ChnCount(), 24u);
    }
    // Undoes both installations, so that later tests in the same process do not pick up this
    // factory or the open catalogs.
    SetRegisterModelFactory(nullptr);
    CloseLibraryCatalogs();
}

}  // namespace
}  // namespace kav::cfg
