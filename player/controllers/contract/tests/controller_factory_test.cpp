#include <gtest/gtest.h>

#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/tests/null_area_controller.h"

namespace kav::controllers {
namespace {

struct KindCase {
    const char* type;
    const char* code;
};

class KindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindTest, ElementTypeGivesKindCode) {
    EXPECT_EQ(ControllerKindOf(GetParam().type), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Cases, KindTest,
                         ::testing::Values(KindCase{"picandtext", "1"}, KindCase{"video", "1"},
                                           KindCase{"picture", "1"}, KindCase{"text", "1"},
                                           KindCase{"cell", "1"}, KindCase{"singletext", "2"},
                                           KindCase{"datetime", "3"}, KindCase{"timer", "3"},
                                           KindCase{"sensor", "6"}, KindCase{"singletextvti", "7"},
                                           KindCase{"database", "8"}, KindCase{"weather", "9"},
                                           KindCase{"flashtext", "10"}, KindCase{"copy", "11"},
                                           KindCase{"Text", ""}, KindCase{"", ""}));

// A kind that only records what it was created with.
class RecordingController final : public testing::NullAreaController {
  public:
    explicit RecordingController(const ControllerEnvironment& env) : NullAreaController("9"), env_(env) {}
    const ControllerEnvironment& env_;
};

TEST(ControllerFactory, CreatesRegisteredKindsWithTheirEnvironment) {
    ControllerFactory factory;
    ControllerEnvironment env;
    env.areaNullTime = 42;
    EXPECT_FALSE(factory.Knows("9"));
    EXPECT_EQ(factory.Create("9", env), nullptr);
    factory.Register("9",
                     [](const ControllerEnvironment& e) { return std::make_unique<RecordingController>(e); });
    EXPECT_TRUE(factory.Knows("9"));
    auto byCode = factory.Create("9", env);
    ASSERT_NE(byCode, nullptr);
    EXPECT_EQ(byCode->KindCode(), "9");
    EXPECT_EQ(static_cast<RecordingController&>(*byCode).env_.areaNullTime, 42);
    EXPECT_NE(factory.CreateForElementType("weather", env), nullptr);
    EXPECT_EQ(factory.CreateForElementType("picture", env), nullptr);
    EXPECT_EQ(factory.CreateForElementType("nothing", env), nullptr);
}

TEST(PlayStopFlags, IndexedByPlayWindowAndClearOutsideTheArray) {
    PlayStopFlags flags(2);
    flags.Set(1, true);
    EXPECT_FALSE(flags.IsSet(0));
    EXPECT_TRUE(flags.IsSet(1));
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
