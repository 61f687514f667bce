/*
 * Checks an element on its own, outside any area: its creation values and ids, the limits on its
 * border, its inner drawing size, its states and its JSON output. The state tests run from a table
 * whose rows give a start state, one operation, the state expected afterwards and how often Close
 * must have run. The remaining tests pin down what the base class does for a kind that adds
 * nothing of its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/win/guid.h"
#include "player/model/core/element.h"
#include "player/model/core/tests/test_kinds.h"

namespace kav::model {
namespace {

using testing::RecordingElement;

// These values hold until something sets them. An element added to an area takes over that area's
// position, size, border and alpha, so the 64 x 64 size and alpha 0 belong to an element that
// stands alone.
TEST(ElementTest, NewElementHasTheCreationValues) {
    RecordingElement element("TMTest", nullptr);
    EXPECT_EQ(element.Width(), 64);
    EXPECT_EQ(element.Height(), 64);
    EXPECT_EQ(element.StartX(), 0);
    EXPECT_EQ(element.StartY(), 0);
    EXPECT_EQ(element.Direction(), -1);
    EXPECT_EQ(element.Speed(), 2);
    EXPECT_EQ(element.Interval(), 10);
    EXPECT_EQ(element.Alpha(), 0);
    EXPECT_EQ(element.EType(), "none");
    EXPECT_EQ(element.FileName(), "none");
    EXPECT_EQ(element.State, 1);
    EXPECT_TRUE(element.Parentuniqulid().empty());
    EXPECT_TRUE(element.ContainerName().empty());
    EXPECT_EQ(element.Timing(), TTiming{});
    EXPECT_TRUE(kav::win::IsGuidText(element.Uniqulid())) << element.Uniqulid();
    EXPECT_EQ(element.Uniqulid().front(), '{');
}

TEST(ElementTest, NewElementsNeverShareAnId) {
    std::set<std::string> ids;
    // Each element is destroyed before the next is made, so ids must differ even when memory is
    // reused. The set drops duplicates, and 200 entries mean 200 distinct ids.
    for (int i = 0; i < 200; ++i)
        ids.insert(RecordingElement("TMTest", nullptr).Uniqulid());
    EXPECT_EQ(ids.size(), 200u);
}

// Values outside the range are pulled to its nearer end, not refused: 4 becomes 3 and -1 becomes
// 0. The two int32 extremes guard against overflow in the clamp.
TEST(ElementTest, BorderWidthIsClampedToZeroToThree) {
    const struct {
        int32_t in;
        int32_t out;
    } cases[] = {{7, 3}, {-2, 0}, {0, 0},  {1, 1},         {2, 2},
                 {3, 3}, {4, 3},  {-1, 0}, {INT32_MIN, 0}, {INT32_MAX, 3}};
    for (const auto& c : cases) {
        RecordingElement element("TMTest", nullptr);
        element.SetBorderWith(c.in);
        EXPECT_EQ(element.BorderWith(), c.out) << "in " << c.in;
    }
}

// The border is taken off both sides first, then the result is turned. For 100 x 50 with border 2
// that is 96 x 46, and rotation 2 makes it 46 x 96. Rotation 4 does not swap the sides.
TEST(ElementTest, InnerDrawingSizeLosesTheBorderAndTurnsForQuarterTurns) {
    const struct {
        int32_t width, height, border, rotate;
        QSize size;
    } cases[] = {
        {100, 50, 0, 0, {100, 50}}, {100, 50, 2, 0, {96, 46}}, {100, 50, 2, 1, {96, 46}},
        {100, 50, 2, 2, {46, 96}},  {100, 50, 3, 3, {44, 94}}, {100, 50, 0, 4, {100, 50}},
    };
    for (const auto& c : cases) {
        RecordingElement element("TMTest", nullptr);
        element.SetWidth(c.width);
        element.SetHeight(c.height);
        element.SetBorderWith(c.border);
        element.SetRotate(c.rotate);
        EXPECT_EQ(InnerDrawingSize(element), c.size) << c.border << " " << c.rotate;
    }
}

enum class Op { Open, Pause, Stop, Close, Edit, Play };

// One row of the table. The count of Close calls is needed because Open ends in state 2 whether or
// not it closed the element first.
struct StateCase {
    int32_t from;
    Op op;
    int32_t to;
    int closeCalls;
};

class ElementStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(ElementStateTest, OperationMovesStateAsTheTableSays) {
    const StateCase c = GetParam();
    RecordingElement element("TMTest", nullptr);
    // State is written directly, so a row can begin anywhere without relying on other operations
    // to get there.
    element.State = c.from;
    switch (c.op) {
        case Op::Open:
            element.Open();
            break;
        case Op::Pause:
            element.Pause();
            break;
        case Op::Stop:
            element.Stop();
            break;
        case Op::Close:
            element.Close();
            break;
        case Op::Edit:
            element.Edit();
            break;
        case Op::Play:
            element.Play();
            break;
    }
    EXPECT_EQ(element.State, c.to);
    EXPECT_EQ(element.closeCalls, c.closeCalls);
}

// Edit and Stop mirror each other in two separate pairs: 2 to 20 and back, 10 to 11 and back. Stop
// therefore has to look at the current state, since going to 2 every time would break the second
// pair.
INSTANTIATE_TEST_SUITE_P(
    Table, ElementStateTest,
    ::testing::Values(
        // Open: 1 and 5 go straight to 2; anything else is closed first (through the kind's Close).
        StateCase{1, Op::Open, 2, 0}, StateCase{5, Op::Open, 2, 0}, StateCase{3, Op::Open, 2, 1},
        StateCase{2, Op::Open, 2, 1}, StateCase{4, Op::Open, 2, 1}, StateCase{20, Op::Open, 2, 1},
        StateCase{11, Op::Open, 2, 1},
        // Pause toggles playing and paused only.
        StateCase{3, Op::Pause, 4, 0}, StateCase{4, Op::Pause, 3, 0}, StateCase{2, Op::Pause, 2, 0},
        StateCase{1, Op::Pause, 1, 0},
        // Stop.
        StateCase{3, Op::Stop, 2, 0}, StateCase{4, Op::Stop, 2, 0}, StateCase{20, Op::Stop, 2, 0},
        StateCase{11, Op::Stop, 10, 0}, StateCase{10, Op::Stop, 10, 0}, StateCase{1, Op::Stop, 1, 0},
        StateCase{5, Op::Stop, 5, 0},
        // Close from anywhere.
        StateCase{1, Op::Close, 5, 1}, StateCase{3, Op::Close, 5, 1}, StateCase{20, Op::Close, 5, 1},
        // Edit.
        StateCase{2, Op::Edit, 20, 0}, StateCase{10, Op::Edit, 11, 0}, StateCase{3, Op::Edit, 3, 0},
        StateCase{11, Op::Edit, 11, 0}, StateCase{1, Op::Edit, 1, 0},
        // Play does nothing in the base.
        StateCase{2, Op::Play, 2, 0}));

TEST(ElementTest, PausingTwiceFromPlayingReturnsToPlaying) {
    RecordingElement element("TMTest", nullptr);
    element.State = 3;
    element.Pause();
    element.Pause();
    EXPECT_EQ(element.State, 3);
}

// A kind without its own rendering must raise an error, so that the gap is noticed instead of
// passing as an empty picture.
TEST(ElementTest, GetBitmapOfAKindThatRendersNothingRaises) {
    RecordingElement element("TMTest", nullptr);
    EXPECT_THROW(element.GetBitmap(true), AbstractMethodError);
}

TEST(ElementTest, BaseJsonOperationsClearTheText) {
    RecordingElement element("TMTest", nullptr);
    // The text starts filled, so an operation that left its argument untouched would fail. The
    // base replaces the content and does not append.
    std::string text = "left over";
    element.SaveElement(text);
    EXPECT_TRUE(text.empty());
    text = "left over";
    element.SaveElement_compare(text);
    EXPECT_TRUE(text.empty());
}

TEST(ElementTest, ToJsonHoldsThePublishedProperties) {
    RecordingElement element("TMTest", nullptr);
    element.SetStartX(5);
    element.SetBorderWith(2);
    element.SetLocked(true);
    element.SetContainerName("Area \"1\"");
    // Looking up with at() throws for a missing key, so an absent property fails the test. The
    // quotes in the container name come back unescaped, because escaping belongs to the written
    // text and not to the value.
    const Json json = element.ToJson();
    EXPECT_EQ(json.at("StartX"), 5);
    EXPECT_EQ(json.at("BorderWith"), 2);
    EXPECT_EQ(json.at("Locked"), true);
    EXPECT_EQ(json.at("ContainerName"), "Area \"1\"");
    EXPECT_EQ(json.at("Uniqulid"), element.Uniqulid());
    EXPECT_EQ(json.at("EType"), "none");
    EXPECT_EQ(json.at("Direction"), -1);
}

}  // namespace
}  // namespace kav::model
