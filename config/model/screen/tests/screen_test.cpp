/*
 * Exercises TScreen, which owns receiver cards, area records and default settings and derives its
 * load figures from them. The first tests cover a fresh screen, including the minimum OE width it
 * takes from the shared scan library while being constructed. The next ones add cards and check
 * how route, doors and empty cards influence the maximum size, the clock and the split state. The
 * last ones check that Assign makes deep copies, while the target keeps its Guid and its embedded
 * objects. Most screens here are filled by the Card helper.
 */
#include "config/model/screen/screen.h"

#include <gtest/gtest.h>

#include <regex>

#include "config/model/common/shared_data.h"
#include "config/model/scan/scan_library.h"

namespace kav::cfg {
namespace {

// The defaults give an ordinary card of the screen itself; empty and copy mark the cards that some
// counts and maxima treat differently.
std::unique_ptr<TRxc> Card(std::uint32_t width, std::uint32_t height, bool empty = false,
                           std::uint16_t copy = 0) {
    auto card = std::make_unique<TRxc>();
    card->Width = width;
    card->Height = height;
    card->Empty = empty;
    card->CopyScreenOrd = copy;
    return card;
}

TEST(Screen, NewScreenDefaults) {
    TScreen a;
    TScreen b;
    // The Guid is 32 upper-case hex digits without braces or dashes, and two screens must not
    // share one.
    EXPECT_TRUE(std::regex_match(a.Guid, std::regex("[0-9A-F]{32}"))) << a.Guid;
    EXPECT_NE(a.Guid, b.Guid);
    EXPECT_EQ(a.MfcCount(), 1);
    EXPECT_EQ(a.RxcCount(), 0);
    EXPECT_EQ(a.TxcInfoCount(), 0);
    EXPECT_EQ(a.def_Rxc_DoorCount(), 0);
    // Without cards the size does not fall to 0 but to 128 x 128.
    EXPECT_EQ(a.GetMaxWidth(), 128u);
    EXPECT_EQ(a.GetMaxHeight(), 128u);
    EXPECT_FALSE(a.GetSliptState());
    EXPECT_EQ((std::vector<std::uint32_t>{a.Scan_Mode, a.Scan, a.RouteSeq, a.DA, a.OE, a.Red_MUX, a.Green_MUX,
                                          a.Blue_MUX, a.def_OutputCount, a.def_DataGroupCount}),
              (std::vector<std::uint32_t>{1, 16, 1, 1, 0, 0, 1, 2, 16, 2}));
    EXPECT_EQ(a.Connect, Standard_Connect);
    EXPECT_EQ(a.Sort, Custom);
    EXPECT_TRUE(a.def_Rxc_ChMuxGUI);
    EXPECT_EQ(a.def_Rxc_ChMux().ChMux(31), 31);
    EXPECT_FALSE(a.DPara().Pwm_HR);
}

// The minimum OE width of a new screen follows the fold count of the library's 16-scan at position 0.
TEST(Screen, NewScreenTakesItsMinimumOEFromTheScanLibrary) {
    struct Case {
        const char* what;
        int fold;  // 0: no scan in the library
        std::uint16_t oeMin, oeMax;
    };
    // Load 128, shift clock (3 + 3 + 2) x 8 = 64, empty RS table, 12 bits, recommended:
    // fold 1: t = 1024, m = 102, OE_Min 1126, upper R((1126 + 153) x 1.5) = 1919.
    // fold 2: t = 2048, m = 205, OE_Min 2253, upper R((2253 + 308) x 1.5) = 3842.
    const Case cases[] = {
        {"empty library", 0, 1126, 1919}, {"fold 1", 1, 1126, 1919}, {"fold 2", 2, 2253, 3842}};
    for (const auto& c : cases) {
        // The library is shared by the whole process, so each case starts from a fresh index and
        // leaves an empty object behind. Otherwise one case, or a later test, would see another's
        // scans.
        auto& library = SharedData().ScanLibrary;
        library = EmptyScanLibraryIndex();
        if (c.fold > 0) {
            ScanJson scan = {{"MPARA", ScanJson::array({{{"Scan", 16}, {"Fold_Num", c.fold}}})}};
            library["ScanList"][0]["SixTeenList"].push_back(scan);
            // A second scan with a different fold count shows that only position 0 matters: taking
            // this one would change the expected widths.
            library["ScanList"][0]["SixTeenList"].push_back(
                {{"MPARA", ScanJson::array({{{"Fold_Num", 9}}})}});
        }
        // The screen has to be created after the library is filled, because the minimum OE width
        // is settled during construction.
        TScreen screen;
        EXPECT_EQ(screen.DPara().OE_Min, c.oeMin) << c.what;
        EXPECT_EQ(screen.DPara().OE_Min_Max, c.oeMax) << c.what;
        library = ScanJson::object();
    }
}

TEST(Screen, MaxWidthAndHeightFollowTheRoute) {
    struct Case {
        const char* what;
        std::uint32_t route;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> cards;  // width, height
        std::uint8_t freqBefore;
        std::uint32_t maxWidth, maxHeight;
        std::uint8_t freqAfter;
    };
    // Routes 0 and 1 run horizontally, 2 and 3 vertically, and other routes give 0 x 0 with or
    // without cards. The clock rises to 6 when the largest card measures at least 224 along the
    // route and the clock was lower: 250 wide on route 1 lifts 4 to 6, while 220 wide and 300 high
    // leaves it at 4. A clock of 8 is not reduced.
    const Case cases[] = {
        {"horizontal, wide card raises the clock", 1, {{200, 64}, {250, 96}}, 4, 250, 96, 6},
        {"horizontal, below 224 keeps the clock", 1, {{200, 64}, {220, 300}}, 4, 220, 300, 4},
        {"horizontal, exactly 224", 0, {{224, 64}}, 5, 224, 64, 6},
        {"horizontal, clock already 6 or more", 1, {{400, 64}}, 8, 400, 64, 8},
        {"horizontal, tall card never touches the clock", 1, {{100, 500}}, 4, 100, 500, 4},
        {"vertical, tall card raises the clock", 2, {{100, 500}}, 4, 100, 500, 6},
        {"vertical, wide card is plain", 3, {{500, 100}}, 4, 500, 100, 4},
        {"no cards", 1, {}, 4, 128, 128, 4},
        {"route 4", 4, {{500, 500}}, 4, 0, 0, 4},
        {"route 9", 9, {}, 4, 0, 0, 4},
    };
    for (const auto& c : cases) {
        TScreen screen;
        screen.RouteSeq = c.route;
        screen.DPara().Freq = c.freqBefore;
        // 1 is neither the default nor the raised value of the two halves, so both a change and
        // its absence can be seen.
        screen.DPara().Freq_L = 1;
        screen.DPara().Freq_H = 1;
        for (auto [w, h] : c.cards)
            screen.AddRxc(Card(w, h));
        EXPECT_EQ(screen.GetMaxHeight(), c.maxHeight) << c.what;
        EXPECT_EQ(screen.GetMaxWidth(), c.maxWidth) << c.what;
        // Read after both getters have run, so that a raise belonging to either axis has taken
        // effect by then.
        EXPECT_EQ(screen.DPara().Freq, c.freqAfter) << c.what;
        const bool raised = c.freqAfter != c.freqBefore;
        // The halves move together with the clock, 3 + 3 = 6, and stay at 1 whenever it is not
        // raised.
        EXPECT_EQ(screen.DPara().Freq_L, raised ? 3 : 1) << c.what;
        EXPECT_EQ(screen.DPara().Freq_H, raised ? 3 : 1) << c.what;
    }
}

TEST(Screen, EmptyCardsNeverCount) {
    TScreen screen;
    screen.AddRxc(Card(100, 50));
    // Larger than the other card in both directions and split into two doors, so it would decide
    // all three results if empty cards counted.
    auto wide = Card(900, 900, true);
    wide->DoorNum = 2;
    screen.AddRxc(std::move(wide));
    EXPECT_EQ(screen.GetMaxWidth(), 100u);
    EXPECT_EQ(screen.GetMaxHeight(), 50u);
    EXPECT_FALSE(screen.GetSliptState());

    TScreen onlyEmpty;
    onlyEmpty.AddRxc(Card(900, 900, true));
    // A screen with nothing but empty cards behaves like one without cards and falls back to 128 x
    // 128.
    EXPECT_EQ(onlyEmpty.GetMaxWidth(), 128u);
    EXPECT_EQ(onlyEmpty.GetMaxHeight(), 128u);
}

TEST(Screen, DoorSplitLoadAndSplitState) {
    // A card of width 600 split into two doors of 300 carries at most 300 along the route.
    TScreen screen;
    auto split = Card(600, 64);
    split->DoorNum = 2;
    for (int i = 0; i < 2; ++i) {
        auto door = std::make_unique<TRxc_Door>();
        door->DoorWidth = 300;
        split->AddRxc_Door(std::move(door));
    }
    screen.AddRxc(Card(250, 64));
    screen.AddRxc(std::move(split));
    // The split card counts with its widest door, 300, not with its full 600. That still beats the
    // 250 of the plain card, so the split card is the chosen one and the screen reports a split
    // state.
    EXPECT_EQ(screen.GetMaxWidth(), 300u);
    EXPECT_TRUE(screen.GetSliptState());

    screen.GetRxc(0).Width = 300;  // equal load: the earlier card stays the chosen one
    EXPECT_FALSE(screen.GetSliptState());

    screen.RouteSeq = 2;  // vertical: widths are plain, heights decide
    EXPECT_EQ(screen.GetMaxWidth(), 600u);
    // Both cards are 64 high, so the first one is chosen again, and it has no doors.
    EXPECT_FALSE(screen.GetSliptState());

    screen.RouteSeq = 5;  // no route: the first card decides
    // No door objects are added here: the split state follows DoorNum, not the length of the door
    // list.
    screen.GetRxc(0).DoorNum = 3;
    EXPECT_TRUE(screen.GetSliptState());
}

TEST(Screen, CountsOfCardsAndAreaRecords) {
    TScreen screen;
    screen.AddRxc(Card(10, 10));
    screen.AddRxc(Card(10, 10, true));
    screen.AddRxc(Card(10, 10, false, 1));
    screen.AddRxc(Card(10, 10, false, 2));
    EXPECT_EQ(screen.RxcCount(), 4);
    // 2 fits the cards whose CopyScreenOrd is 0, with the empty one included; leaving that out
    // would give 1.
    EXPECT_EQ(screen.ScreenRxcCount(), 2);
    for (std::uint32_t n : {2u, 5u}) {
        auto info = std::make_unique<TTxcInfo>();
        // Just one port of each record is filled, so the total is 2 + 5 = 7 with the remaining
        // ports at 0.
        info->GetTxcPortInfo(0).RealRxcCount = n;
        screen.AddTxcInfo(std::move(info));
    }
    EXPECT_EQ(screen.RealRxcCount(), 7u);
}

TEST(Screen, AssignKeepsGuidAndCopiesEverythingElseIndependently) {
    TScreen source;
    source.X = 10;
    source.Scan = 8;
    source.Chip_ID_Ord = 4;
    source.Sort = L_T_N;
    source.ColCount = 2;
    source.CopyScreenCount = 3;
    source.def_DoorNum = 2;
    source.def_Rxc_ChMux().ChMux(0) = 9;
    source.DPara().Gray_Scale = 14;
    source.AddRxc(Card(200, 100));
    source.GetRxc(0).AddRxc_Door(std::make_unique<TRxc_Door>());
    source.GetRxc(0).Rxc_ChMux().ChMux(5) = 1;
    source.GetMfc(0).SM_IO = 4;
    // Comes on top of the MFC that a new screen already has, which makes two in the source against
    // one in the target.
    source.AddMfc(std::make_unique<TMfc>());
    source.AddTxcInfo(std::make_unique<TTxcInfo>());
    source.Adddef_Rxc_Door(std::make_unique<TRxc_Door>());

    TScreen target;
    const std::string guid = target.Guid;
    // The addresses of the embedded objects are noted because Assign must copy into them.
    // Replacing them would leave references held elsewhere dangling.
    const TRxc_ChMux* defMux = &target.def_Rxc_ChMux();
    const TRxc_DPARA* dpara = &target.DPara();
    // Two cards against the source's one: the old cards have to go, since appending would give
    // three.
    target.AddRxc(Card(1, 1));
    target.AddRxc(Card(2, 2));
    target.Assign(source);

    EXPECT_EQ(target.Guid, guid);
    EXPECT_EQ(target.X, 10u);
    EXPECT_EQ(target.Scan, 8u);
    EXPECT_EQ(target.Chip_ID_Ord, 4u);
    EXPECT_EQ(target.Sort, L_T_N);
    EXPECT_EQ(target.ColCount, 2u);
    EXPECT_EQ(target.CopyScreenCount, 3);
    EXPECT_EQ(target.def_DoorNum, 2u);
    EXPECT_EQ(&target.def_Rxc_ChMux(), defMux);
    EXPECT_EQ(target.def_Rxc_ChMux().ChMux(0), 9);
    EXPECT_EQ(&target.DPara(), dpara);
    EXPECT_EQ(target.DPara().Gray_Scale, 14);
    ASSERT_EQ(target.RxcCount(), 1);
    ASSERT_EQ(target.MfcCount(), 2);
    ASSERT_EQ(target.TxcInfoCount(), 1);
    ASSERT_EQ(target.def_Rxc_DoorCount(), 1);
    EXPECT_EQ(target.GetRxc(0).Width, 200u);
    EXPECT_EQ(target.GetRxc(0).Rxc_DoorCount(), 1);
    EXPECT_EQ(target.GetRxc(0).Rxc_ChMux().ChMux(5), 1);
    EXPECT_EQ(target.GetMfc(0).SM_IO, 4);

    // Different addresses at each level, down to the doors inside a card, show that the objects
    // were cloned and not shared.
    EXPECT_NE(&target.GetRxc(0), &source.GetRxc(0));
    EXPECT_NE(&target.GetRxc(0).GetRxc_Door(0), &source.GetRxc(0).GetRxc_Door(0));
    EXPECT_NE(&target.GetMfc(0), &source.GetMfc(0));
    EXPECT_NE(&target.GetTxcInfo(0), &source.GetTxcInfo(0));
    EXPECT_NE(&target.Getdef_Rxc_Door(0), &source.Getdef_Rxc_Door(0));
    // Deleting in the target, nested doors included, must leave the source's counts alone.
    target.GetRxc(0).DeleteRxc_Door(0);
    target.DeleteMfc(1);
    EXPECT_EQ(source.GetRxc(0).Rxc_DoorCount(), 1);
    EXPECT_EQ(source.MfcCount(), 2);
}

TEST(Screen, AssignWithoutCatalogEntryLeavesTheRegisterModelAlone) {
    class Model : public TPersistent {
      public:
        void Assign(const TPersistent& Source) override { value = AssignSource<Model>(Source, *this).value; }
        std::string_view ClassName() const override { return "TPWM_Mode1Class"; }
        int value = 0;
    };
    TScreen source;
    source.Chip_ID = 777;  // no such chip
    auto sourceModel = std::make_unique<Model>();
    sourceModel->value = 5;
    source.DPara().Pwm_HR = std::move(sourceModel);
    TScreen target;
    // Starts with value 0, so the 5 found afterwards can only come from the source.
    auto targetModel = std::make_unique<Model>();
    const Model* kept = targetModel.get();
    target.DPara().Pwm_HR = std::move(targetModel);
    target.Assign(source);
    // With no catalog entry the object stays in place, but the ordinary parameter copy still
    // carries the source's value into it.
    ASSERT_EQ(target.DPara().Pwm_HR.get(), kept);
    EXPECT_EQ(kept->value, 5);
}

}  // namespace
}  // namespace kav::cfg
