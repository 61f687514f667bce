// Where a screen's cards sit on the ports, the stand-up limit of a card and the gamma write's white
// balance: pure, nothing is sent.
#include "config/link/screensend/screen_ports.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/link/cardblocks/card_gamma.h"
#include "config/link/screensend/display_send.h"
#include "config/model/common/testing/every_catalog.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// Fills only the three MPARA fields that the limit tests vary. The module type, route and card
// extent are passed to StandUpLimit beside it, so each case states its whole input.
cfg::ScanJson Scan(int scan, int fold, int moduleWidth) {
    cfg::ScanJson json;
    json["MPARA"][0]["Scan"] = scan;
    json["MPARA"][0]["Fold_Num"] = fold;
    json["MPARA"][0]["M_Width"] = moduleWidth;
    return json;
}

TEST(ScreenPortsTest, StandUpLimitAndItsWarning) {
    const struct {
        const char* name;
        int scan, fold, moduleWidth;
        uint8_t moduleType;
        uint32_t routeSeq, maxExtent, limit;
        int lines;  // 0 no box, 1 first line alone, 2 both
    } cases[] = {
        {"wider than a card drives", 16, 1, 64, 0, 1, 512, 384, 2},
        {"within the module maximum", 16, 1, 64, 0, 1, 256, 384, 0},
        {"scan below the module maximum", 32, 1, 64, 2, 0, 100, 256, 1},
        {"vertical flow over the limit", 32, 1, 64, 2, 2, 300, 256, 2},
        {"unknown module type", 16, 1, 64, 1, 1, 5000, 0, 0},
    };
    // The limit is compared even where no text is expected. The unknown module type yields limit
    // 0, and an extent of 5000 against that 0 still gives no warning, so 0 means no limit is known
    // and not that every card is too wide.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TStandUpLimit limit =
            StandUpLimit(Scan(c.scan, c.fold, c.moduleWidth), c.moduleType, c.routeSeq, c.maxExtent);
        EXPECT_EQ(limit.limit, c.limit);
        if (c.lines == 0) {
            EXPECT_TRUE(limit.text.empty()) << limit.text;
            continue;
        }
        // Routes 0 and 1 expect the width wording, route 2 the height wording. The expected line
        // is built here from the case's own scan and limit, so a new table row needs no text of
        // its own.
        const bool vertical = c.routeSeq >= 2;
        const std::string line1 = std::to_string(c.scan) +
                                  (vertical ? " scan vertical data flow module receiver card stand-up height"
                                            : " scan module receiver card stand-up width") +
                                  " maximum support " + std::to_string(c.limit) + " pixels.";
        // The first line alone does not depend on the extent: in the scan 32 case 100 pixels are
        // well under the limit of 256, yet the line is expected. The second line is added only
        // once the extent passes the limit, as 300 does.
        if (c.lines == 1) {
            EXPECT_EQ(limit.text, line1);
        } else {
            // One character more than the first line is compared, so the line break must follow it
            // directly. The rest is checked by a fragment, because its wording differs between
            // width and height.
            EXPECT_EQ(limit.text.substr(0, line1.size() + 1), line1 + "\n");
            EXPECT_NE(limit.text.find("greater than " + std::to_string(c.limit) + " have receiver card"),
                      std::string::npos);
        }
    }
}

// The warning is in the window's language, for a card across the modules as for one along a vertical
// data flow.
TEST(ScreenPortsTest, StandUpWarningIsInTheWindowLanguage) {
    // These strings are the lookup keys for the translations, so they must match the catalog's
    // source text exactly, placeholders included.
    const struct {
        uint32_t routeSeq;
        const char* line1;
        const char* line2;
    } cases[] = {
        {1, "%d scan module receiver card stand-up width maximum support %d pixels.",
         "<Receiver card connection> single interface width is greater than %d have receiver card. Please re "
         "configuration."},
        {2, "%d scan vertical data flow module receiver card stand-up height maximum support %d pixels.",
         "<Receiver card connection> single interface height is greater than %d have receiver card. Please "
         "re configuration."},
    };
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"fr", "pt", "vi"}) {
        win::SetTranslationLanguage(code);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(code) + " route " + std::to_string(c.routeSeq));
            // An extent of 300 against a limit of 256 brings both lines for either route, so one
            // call checks the whole text.
            const TStandUpLimit limit = StandUpLimit(Scan(32, 1, 64), 2, c.routeSeq, 300);
            ASSERT_EQ(limit.limit, 256u);
            // Looked up inside the loop, after the language is set, so the expected text is in the
            // same language as the warning.
            std::string line1 = win::_(c.line1), line2 = win::_(c.line2);
            // Each replace takes the first placeholder still left, so the scan 32 must go in
            // before the limit 256. A translation without its placeholder makes replace throw
            // out_of_range, which also fails the test.
            line1.replace(line1.find("%d"), 2, "32");
            line1.replace(line1.find("%d"), 2, "256");
            line2.replace(line2.find("%d"), 2, "256");
            EXPECT_EQ(limit.text, line1 + "\n" + line2);
        }
    }
    for (const auto& c : cases)
        cfg::testing::ExpectEveryLanguageTranslates({c.line1, c.line2});
}

// Holds a configuration and a link that is never opened; the tests set the link's fields directly
// to choose the mode. Screens are numbered in the order of the AddScreen calls, which also decides
// who comes first on a shared port.
class ScreenCardsTest : public ::testing::Test {
  protected:
    // Screens whose cards all sit on port `port` of device 0.
    void AddScreen(int cards, uint32_t port) {
        auto screen = std::make_unique<cfg::TScreen>();
        // The sending device record goes in before the cards, and a screen gets just the one for
        // device 0. That is why a count for device 1 finds nothing to read.
        screen->AddTxcInfo(std::make_unique<cfg::TTxcInfo>());
        for (int i = 0; i < cards; ++i) {
            auto card = std::make_unique<cfg::TRxc>();
            card->TxcOrd = 0;
            card->TxcPortOrd = port;
            screen->AddRxc(std::move(card));
        }
        tx.AddScreen(std::move(screen));
    }
    cfg::TTx tx;
    TCommunication link;
};

TEST_F(ScreenCardsTest, SecondScreenOnASharedPortStartsAfterTheFirst) {
    AddScreen(3, 1);
    AddScreen(5, 1);
    // The last of the five cells is emptied, so the second screen counts 4 cards and not 5.
    tx.GetScreen(1).GetRxc(4).Empty = true;  // an empty grid cell is not a card
    EXPECT_EQ(CountPortRxcs(0, 1, tx.GetScreen(1)), 4u);
    // Read after CountPortRxcs has run; the port's own record must agree with the returned count.
    EXPECT_EQ(tx.GetScreen(1).GetTxcInfo(0).GetTxcPortInfo(1).RealRxcCount, 4u);
    EXPECT_EQ(CountPortRxcs(0, 0, tx.GetScreen(1)), 0u);
    EXPECT_EQ(CountPortRxcs(1, 1, tx.GetScreen(1)), 0u) << "no area record for a second device";
    const TScreenPortStart start = ScreenPortStart(1, 0, 1, tx, link);
    // Port 1 gives 0x1000 and the three cards of the first screen give the offset 3, hence 0x1003.
    EXPECT_EQ(start.address, 0x1003);
    EXPECT_EQ(start.cardsBefore, 3u);
}

TEST_F(ScreenCardsTest, SinglePortModeStartsAfterTheSkippedCards) {
    AddScreen(2, 2);
    EXPECT_EQ(ScreenPortStart(0, 0, 2, tx, link).address, 0x2000);
    // The skip count applies with DistrDebug on and AllSend off. The start then moves by 4 to
    // 0x2004, although the screen itself has only two cards.
    link.DistrDebug = true;
    link.AllSend = false;
    link.SkipRxcCount = 4;
    const TScreenPortStart start = ScreenPortStart(0, 0, 2, tx, link);
    EXPECT_EQ(start.address, 0x2004);
    EXPECT_EQ(start.cardsBefore, 4u) << "the cards are numbered from 5";
}

TEST(GammaWriteTest, WhiteBalanceOutsideItsRangeIsSentAsFull) {
    // The range is 50 to 100 with both ends included. A value outside is not moved to the nearer
    // end: 49 becomes 100, not 50.
    for (const auto& [in, out] :
         {std::pair{40, 100}, {49, 100}, {50, 50}, {80, 80}, {100, 100}, {101, 100}, {255, 100}})
        EXPECT_EQ(GammaWhiteBalance(static_cast<uint8_t>(in)), out) << in;

    cfg::TRxc_DPARA d;
    d.WhiteBlance_R = 40;
    d.WhiteBlance_G = 50;
    d.WhiteBlance_B = 90;
    const auto tables = GammaWriteTables(d, 0, false);
    cfg::TRxc_DPARA full;
    full.WhiteBlance_R = full.WhiteBlance_G = full.WhiteBlance_B = 100;
    // The reference comes straight from the table builder with all channels at 100, so equal red
    // tables show that 40 was replaced before the tables were built.
    const auto reference = BuildCardGammaTables(full, 0, false);
    EXPECT_EQ(tables[0], reference[0]) << "40 % red is sent as 100 %";
    EXPECT_NE(tables[1], reference[1]) << "50 % green is kept";
    // Entry 255 is the top of the curve, where the halved green must stay below the full one.
    EXPECT_LT(tables[1][255], reference[1][255]);
}

}  // namespace
}  // namespace kav::link
