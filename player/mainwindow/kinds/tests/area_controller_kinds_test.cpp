// Every area kind with a controller of its own gets it from the play windows' factory; the
// placeholder is left for the kinds without one.
#include "player/mainwindow/kinds/area_controller_kinds.h"

#include <gtest/gtest.h>

#include <utility>

namespace kav::mainwindow {
namespace {

// Uses a factory of its own, so the result depends only on what RegisterAreaControllers puts into
// it.
TEST(AreaControllerKinds, EachElementTypeGivesTheKindCodeOfItsController) {
    kav::controllers::ControllerFactory factory;
    RegisterAreaControllers(factory);
    // Several types may share one code, as datetime and timer share 3. The "Text" row shows that
    // the lookup is case-sensitive, since "text" gives 1.
    const struct {
        const char* type;
        std::string_view code;
    } cases[] = {{"picandtext", "1"},
                 {"video", "1"},
                 {"picture", "1"},
                 {"text", "1"},
                 {"cell", "1"},
                 {"singletext", "2"},
                 {"datetime", "3"},
                 {"timer", "3"},
                 {"videocard", "4"},
                 {"arttext", "5"},
                 {"sensor", "6"},
                 {"singletextvti", "7"},
                 {"database", "8"},
                 {"weather", "9"},
                 {"flashtext", "10"},
                 {"copy", "11"},
                 {"vcd", ""},
                 {"Text", ""},
                 {"", ""}};
    // EXPECT lets the loop go on after a mismatch, and the streamed type names the failing row.
    for (const auto& c : cases)
        EXPECT_EQ(factory.KindOf(c.type), c.code) << c.type;
}

// Goes beyond the code lookup by creating the controllers and asking each object for its own code.
TEST(AreaControllerKinds, DatabaseAndWeatherAreasPlayTheirOwnControllers) {
    kav::controllers::ControllerFactory factory;
    RegisterAreaControllers(factory);
    // Declared outside the loop, so it outlives each controller created with it.
    kav::controllers::ControllerEnvironment env;
    for (const auto& [type, code] : {std::pair{"database", "8"}, std::pair{"weather", "9"}}) {
        auto controller = factory.CreateForElementType(type, env);
        // ASSERT, because the next check dereferences the pointer.
        ASSERT_NE(controller, nullptr) << type;
        EXPECT_EQ(controller->KindCode(), code);
    }
}

}  // namespace
}  // namespace kav::mainwindow
