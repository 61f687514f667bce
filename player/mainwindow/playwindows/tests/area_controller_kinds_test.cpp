// Every area kind with a controller of its own gets it from the play windows' factory; the
// placeholder is left for the kinds without one.
#include "player/mainwindow/playwindows/area_controller_kinds.h"

#include <gtest/gtest.h>

#include "player/controllers/contract/controller_kinds.h"

namespace kav::mainwindow {
namespace {

TEST(AreaControllerKinds, DatabaseAndWeatherAreasPlayTheirOwnControllers) {
    kav::controllers::ControllerFactory factory;
    RegisterAreaControllers(factory);
    kav::controllers::ControllerEnvironment env;
    const struct {
        const char* type;
        std::string_view code;
    } cases[] = {{"database", kav::controllers::kKindDatabase}, {"weather", kav::controllers::kKindWeather}};
    for (const auto& c : cases) {
        auto controller = factory.CreateForElementType(c.type, env);
        ASSERT_NE(controller, nullptr) << c.type;
        EXPECT_EQ(controller->KindCode(), c.code);
    }
}

}  // namespace
}  // namespace kav::mainwindow
