/*
 * Checks how the factory finds a controller kind, by its code or by an element type, and how
 * PlayStopFlags treats its indexes. Each factory test registers kinds with a code, a list of types
 * and a creating function, then asks for controllers and compares their KindCode.
 */
#include <gtest/gtest.h>

#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/tests/null_area_controller.h"

namespace kav::controllers {
namespace {

// A kind that only records what it was created with.
class RecordingController final : public testing::NullAreaController {
  public:
    explicit RecordingController(const ControllerEnvironment& env) : NullAreaController("9"), env_(env) {}
    // Held as a reference, so the environment must outlive the controller, as the test's local one
    // does.
    const ControllerEnvironment& env_;
};

TEST(ControllerFactory, CreatesRegisteredKindsWithTheirEnvironment) {
    ControllerFactory factory;
    ControllerEnvironment env;
    env.areaNullTime = 42;
    EXPECT_FALSE(factory.Knows("9"));
    EXPECT_EQ(factory.Create("9", env), nullptr);
    constexpr std::string_view kTypes[] = {"weather", "forecast"};
    factory.Register("9", kTypes,
                     [](const ControllerEnvironment& e) { return std::make_unique<RecordingController>(e); });
    EXPECT_TRUE(factory.Knows("9"));
    auto byCode = factory.Create("9", env);
    ASSERT_NE(byCode, nullptr);
    EXPECT_EQ(byCode->KindCode(), "9");
    // The cast holds because the function registered under this code makes a RecordingController;
    // 42 shows that the caller's environment came through.
    EXPECT_EQ(static_cast<RecordingController&>(*byCode).env_.areaNullTime, 42);
    EXPECT_NE(factory.CreateForElementType("weather", env), nullptr);
    EXPECT_NE(factory.CreateForElementType("forecast", env), nullptr);
    EXPECT_EQ(factory.CreateForElementType("picture", env), nullptr);
    // Types match by exact spelling, capitals included, and an unknown one gives null.
    EXPECT_EQ(factory.CreateForElementType("Weather", env), nullptr);
    EXPECT_EQ(factory.CreateForElementType("", env), nullptr);
    EXPECT_EQ(factory.KindOf("forecast"), "9");
    EXPECT_EQ(factory.KindOf("nothing"), "");
}

TEST(ControllerFactory, ALaterKindTakesOverATypeAndAKindWithoutTypesIsReachedByCodeOnly) {
    ControllerFactory factory;
    constexpr std::string_view kFirst[] = {"weather", "sensor"};
    constexpr std::string_view kSecond[] = {"sensor"};
    factory.Register("6", kFirst, [](const ControllerEnvironment&) {
        return std::make_unique<testing::NullAreaController>("6");
    });
    factory.Register("12", kSecond, [](const ControllerEnvironment&) {
        return std::make_unique<testing::NullAreaController>("12");
    });
    factory.Register("13", {}, [](const ControllerEnvironment&) {
        return std::make_unique<testing::NullAreaController>("13");
    });
    // Only the shared type changes hands: "weather" stays with the first kind.
    EXPECT_EQ(factory.KindOf("weather"), "6");
    EXPECT_EQ(factory.KindOf("sensor"), "12");
    const ControllerEnvironment env;
    EXPECT_EQ(factory.CreateForElementType("sensor", env)->KindCode(), "12");
    ASSERT_NE(factory.Create("13", env), nullptr);
    EXPECT_TRUE(factory.Knows("13"));
}

TEST(PlayStopFlags, IndexedByPlayWindowAndClearOutsideTheArray) {
    PlayStopFlags flags(2);
    flags.Set(1, true);
    EXPECT_FALSE(flags.IsSet(0));
    EXPECT_TRUE(flags.IsSet(1));
    // With two flags, index 2 is past the end and reads as clear. After Resize(3) it is a real
    // flag, clear until SetAll, while flag 1 keeps its value.
    EXPECT_FALSE(flags.IsSet(2));
    EXPECT_FALSE(flags.IsSet(-1));
    flags.Resize(3);
    EXPECT_TRUE(flags.IsSet(1));
    EXPECT_FALSE(flags.IsSet(2));
    flags.SetAll(true);
    EXPECT_TRUE(flags.IsSet(2));
}

}  // namespace
}  // namespace kav::controllers
