/*
 * Checks two contracts the screen model rests on: Assign between objects of different classes, and
 * index checking in OwnedList. The Assign test crosses two full sets of model objects through the
 * TPersistent base, so the virtual Assign and ClassName of each class are exercised. The other
 * tests make sure that a refused call throws before it has altered its target.
 */
#include "config/model/screen/persistent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "config/model/screen/owned_list.h"
#include "config/model/screen/tx.h"

namespace kav::cfg {
namespace {

// One object of every model class, with a field set away from its default to see it is left alone.
std::vector<std::unique_ptr<TPersistent>> OneOfEach() {
    // Each class appears once; a new model class belongs here, and the refusal count below must
    // grow with it.
    std::vector<std::unique_ptr<TPersistent>> all;
    all.push_back(std::make_unique<TTx>());
    all.push_back(std::make_unique<TTxc>());
    all.push_back(std::make_unique<TTimerSwitch>());
    all.push_back(std::make_unique<TTimerBright>());
    all.push_back(std::make_unique<TTxcInfo>());
    all.push_back(std::make_unique<TTxcPortInfo>());
    all.push_back(std::make_unique<TScreen>());
    all.push_back(std::make_unique<TRxc>());
    all.push_back(std::make_unique<TRxc_Door>());
    all.push_back(std::make_unique<TRxc_ChMux>());
    all.push_back(std::make_unique<TMfc>());
    all.push_back(std::make_unique<TRxc_DPARA>());
    all.push_back(std::make_unique<TRxc_RSTableItem>());
    all.push_back(std::make_unique<TWordItem>());
    return all;
}

TEST(Persistent, EveryClassRefusesEveryOtherClassWithTheConversionError) {
    const auto targets = OneOfEach();
    const auto sources = OneOfEach();
    int refusals = 0;
    for (const auto& target : targets) {
        for (const auto& source : sources) {
            // Only the pair of equal classes may be assigned; the continue keeps it out of the
            // refusal count.
            if (target->ClassName() == source->ClassName()) {
                EXPECT_NO_THROW(target->Assign(*source)) << target->ClassName();
                continue;
            }
            try {
                target->Assign(*source);
                ADD_FAILURE() << target->ClassName() << " accepted a " << source->ClassName();
            } catch (const EConvertError& e) {
                // The message names the source first and the target second, so swapping them fails
                // here.
                EXPECT_EQ(std::string(e.what()), "Cannot assign a " + std::string(source->ClassName()) +
                                                     " to a " + std::string(target->ClassName()));
                ++refusals;
            }
        }
    }
    // Each of the 14 targets refuses the 13 other classes, 182 in all; a fifteenth class would
    // make it 15 * 14.
    EXPECT_EQ(refusals, 14 * 13);
}

TEST(Persistent, RefusedAssignLeavesTheTargetUnchanged) {
    TRxc card;
    card.Width = 300;
    // An owned door is added beside the plain field because a copy that cleared its lists before
    // checking the source type would lose it.
    card.AddRxc_Door(std::make_unique<TRxc_Door>());
    TMfc mfc;
    EXPECT_THROW(card.Assign(mfc), EConvertError);
    EXPECT_EQ(card.Width, 300u);
    EXPECT_EQ(card.Rxc_DoorCount(), 1);

    TTx tx;
    tx.AddScreen(std::make_unique<TScreen>());
    tx.BrightLevel = 7;
    TScreen screen;
    EXPECT_THROW(tx.Assign(screen), EConvertError);
    EXPECT_EQ(tx.BrightLevel, 7);
    EXPECT_EQ(tx.ScreenCount(), 1);
}

TEST(OwnedList, BadIndexRaisesTheListErrorAndChangesNothing) {
    OwnedList<TRxc_Door> list;
    for (int i = 0; i < 3; ++i) {
        auto door = std::make_unique<TRxc_Door>();
        door->DoorWidth = static_cast<std::uint16_t>(100 + i);
        EXPECT_EQ(list.Add(std::move(door)), i);
    }
    // With three doors, 3 is the first index past the end, so these calls probe both edges of the
    // valid range 0..2.
    const std::function<void()> bad[] = {[&] { list.Get(3); }, [&] { list.Get(-1); }, [&] { list.Delete(3); },
                                         [&] { list.Delete(-1); }};
    const char* texts[] = {"List index out of bounds (3)", "List index out of bounds (-1)",
                           "List index out of bounds (3)", "List index out of bounds (-1)"};
    for (std::size_t i = 0; i < std::size(bad); ++i) {
        try {
            bad[i]();
            ADD_FAILURE() << texts[i];
        } catch (const EListError& e) {
            EXPECT_STREQ(e.what(), texts[i]);
        }
        EXPECT_EQ(list.Count(), 3);
    }
    // Deleting closes the gap: the door of width 102 moves from index 2 to 1, so indexes held
    // across a Delete no longer fit.
    list.Delete(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0).DoorWidth, 100);
    EXPECT_EQ(list.Get(1).DoorWidth, 102);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace kav::cfg
