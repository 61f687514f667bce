/*
 * Checks projectavaillist, hasspotpro and hasnullpro on program lists built in memory, covering
 * program kind, list order and programs without areas.
 */
#include "player/render/schedule/program_availability.h"

#include <gtest/gtest.h>

#include "player/render/schedule/tests/schedule_fixture.h"

namespace kav::render {
namespace {

using testing::ScheduleFixture;

class AvailabilityTest : public ScheduleFixture {};

TEST_F(AvailabilityTest, NormalProgramsWithAreasInOrderAndTheLastUrgentProgramWins) {
    AddProgram("A");
    AddProgram("spot1", kav::model::kUrgentProgram);
    AddProgram("empty", kav::model::kNormalProgram, 0);
    AddProgram("B");
    AddProgram("spot2", kav::model::kUrgentProgram, 0);  // without areas it still counts
    AddProgram("other", 7);

    // Both outputs start with stale values, so the test also proves that the call replaces them
    // instead of appending.
    std::vector<std::string> avail{"stale"};
    std::string spot = "stale";
    projectavaillist(programs_, avail, spot);
    EXPECT_EQ(avail, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(spot, "spot2");
    EXPECT_TRUE(hasspotpro(programs_));
    EXPECT_FALSE(hasnullpro(programs_));
}

TEST_F(AvailabilityTest, NoProgramWithAreasLeavesBothEmpty) {
    AddProgram("A", kav::model::kNormalProgram, 0);
    // An urgent program without areas was reported in the test above; here it is not, because no
    // program in the list has an area.
    AddProgram("spot", kav::model::kUrgentProgram, 0);
    std::vector<std::string> avail{"stale"};
    std::string spot = "stale";
    projectavaillist(programs_, avail, spot);
    EXPECT_TRUE(avail.empty());
    EXPECT_TRUE(spot.empty());
    EXPECT_TRUE(hasnullpro(programs_));
}

}  // namespace
}  // namespace kav::render
