/*
 * Builds small grid screens in memory and checks the placing, numbering, addressing and area
 * results along with the texts shown for refusals. The fixture supplies one sending device and a
 * helper that turns short card descriptions into a screen; a scripted prompter records the boxes.
 * Some tests call a single step, others run the whole validation and then read the results out of
 * the configuration. Expected numbers follow from the fixed card size of 128 x 64 pixels.
 */
#include "config/link/screencheck/screen_validation.h"

#include <gtest/gtest.h>

#include "config/model/common/shared_tables.h"
#include "config/model/common/testing/every_catalog.h"
#include "config/model/screen/format_text.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// One card of a screen: its device, port and number (0: no number); `empty` marks a grid place
// without a card.
struct Card {
    uint32_t device = 0, port = 0, number = 1;
    bool empty = false;
};

// Gives default limits for whatever controller type is asked for, so the tests need no controller
// catalog.
TLoadLimitsLookup AnyController() {
    return [](uint16_t) { return std::optional<TLoadLimits>(TLoadLimits{}); };
}

class ScreenValidationTest : public ::testing::Test {
  protected:
    ScreenValidationTest() {
        // Clearing first makes the added device the only one, at index 0.
        tx_.TxcClear();
        tx_.AddTxc(std::make_unique<cfg::TTxc>());
    }
    // A grid screen of cols x rows cards of 128 x 64 pixels at x, y, cards given row by row.
    cfg::TScreen& AddScreen(uint32_t cols, uint32_t rows, const std::vector<Card>& cards, uint32_t x = 0,
                            uint32_t y = 0) {
        auto screen = std::make_unique<cfg::TScreen>();
        screen->ColCount = cols;
        screen->RowCount = rows;
        screen->X = x;
        screen->Y = y;
        for (const Card& c : cards) {
            auto card = std::make_unique<cfg::TRxc>();
            card->Width = 128;
            card->Height = 64;
            card->TxcOrd = c.device;
            card->TxcPortOrd = c.port;
            card->SetOrd = c.number;
            // Number 0 stands for a card that was never numbered, so the flag is derived from it.
            card->Seted = c.number != 0;
            card->Empty = c.empty;
            screen->AddRxc(std::move(card));
        }
        const int index = tx_.AddScreen(std::move(screen));
        // The screen has been moved into the configuration, so the reference is fetched from
        // there. It must not be used after ScreenClear.
        return tx_.GetScreen(index);
    }

    cfg::TTx tx_;
    win::ScriptedPrompter prompter_;
};

TEST_F(ScreenValidationTest, GridCardsArePlacedRowByRowAndCopiesFollowTheFirst) {
    cfg::TScreen& screen = AddScreen(
        2, 2, {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 1, 1}, {0, 1, 2}, {0, 1, 3}, {0, 1, 4}}, 10,
        20);
    screen.CopyScreenCount = 1;
    ASSERT_TRUE(LayoutScreenReceiverCards(0, tx_));
    // The second column is 10 + 128 = 138 and the second row 20 + 64 = 84.
    const uint32_t expected[][2] = {{10, 20}, {138, 20}, {10, 84}, {138, 84}};
    // Cards 4 to 7 are the copy: i % 4 compares each with the place it repeats, although they are
    // on another port.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(screen.GetRxc(i).X, expected[i % 4][0]) << i;
        EXPECT_EQ(screen.GetRxc(i).Y, expected[i % 4][1]) << i;
    }
}

TEST_F(ScreenValidationTest, FreePlacementIsLeftAlone) {
    // The card has no number, yet the layout succeeds, because the connection type is tested
    // before the numbers.
    cfg::TScreen& screen = AddScreen(1, 1, {{0, 0, 0}});
    screen.Connect = cfg::Complex_Connect;
    screen.GetRxc(0).X = 77;
    EXPECT_TRUE(LayoutScreenReceiverCards(0, tx_));
    EXPECT_EQ(screen.GetRxc(0).X, 77U);
}

TEST_F(ScreenValidationTest, AnUnnumberedCardRefusesTheConfigurationAndSendsNothingFurther) {
    // The empty place repeats number 1, which does no harm: places without a card are left out of
    // the checks. The refusal comes from the second screen.
    AddScreen(2, 1, {{0, 0, 1}, {0, 0, 1, true}});
    AddScreen(2, 1, {{0, 1, 1}, {0, 1, 0}});
    std::string message;
    EXPECT_FALSE(ValidateScreenConfiguration(tx_, message, &prompter_, AnyController()));
    EXPECT_EQ(message, "Screen 2 is not configured with the receiver card!");
    const auto asked = prompter_.asked();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].caption, "Prompt");
    EXPECT_EQ(asked[0].text, message);
    // The load check did not run: the device rectangle is untouched.
    EXPECT_EQ(tx_.GetTxc(0).LCD_W, 1920);
}

TEST_F(ScreenValidationTest, PortNumbering) {
    struct Case {
        std::vector<uint32_t> numbers;
        cfg::Tx_Mode mode;
        const char* message;  // empty: accepted
    };
    // The first case shows that the order of the cards does not matter, only the set of numbers.
    // The others cover a gap, a repeat and a missing number. In gigabit mode the place is dropped,
    // so the reason runs straight into the closing text.
    const Case cases[] = {
        {{2, 1, 3}, cfg::Sync_Mode, ""},
        {{1, 2, 4},
         cfg::Sync_Mode,
         "Receiver card connection is provided with a serial number not continuous or repeated receiver "
         "card( "
         "Screen 1, Send card 1, Port 2 )! , please reset!"},
        {{1, 1, 2},
         cfg::QIV_Mode,
         "Receiver card connection is provided with a serial number not continuous or repeated receiver "
         "card( "
         "Screen 1, Video processor 1, Port 2 )! , please reset!"},
        {{1, 0, 2},
         cfg::Sync_Mode,
         "Receiver card connection is not provided with the receiver card( Screen 1, Send card 1, Port 2 )! "
         ", "
         "please reset!"},
        {{1, 0, 2},
         cfg::Nic_Mode,
         "Receiver card connection is not provided with the receiver card! , please reset!"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh list, so its screen is number 1 in the message.
        tx_.ScreenClear();
        tx_.Tx_Mode = c.mode;
        // Port index 1 appears as "Port 2" in the expected texts.
        const uint32_t port = c.mode == cfg::Nic_Mode ? 0 : 1;
        std::vector<Card> cards;
        for (uint32_t n : c.numbers)
            cards.push_back({0, port, n});
        AddScreen(3, 1, cards);
        std::string message;
        EXPECT_EQ(CheckPortRxcNumbering(0, 0, static_cast<int>(port), message, tx_), *c.message == '\0');
        EXPECT_EQ(message, c.message);
    }
}

// The refusals of a configuration that cannot be loaded are in the window's language, box and caption.
TEST_F(ScreenValidationTest, RefusalsAreInTheWindowLanguage) {
    constexpr const char* kUnnumbered = "Receiver card connection is not provided with the receiver card";
    constexpr const char* kDisordered =
        "Receiver card connection is provided with a serial number not continuous or repeated receiver card";
    constexpr const char* kReset = "! , please reset!";
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"es", "tr", "kk"}) {
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        // The words are translated when the lambda is called, so it follows the language set for
        // this pass.
        const auto place = [](int screen, int port) {
            return "( " + cfg::FormatText(win::_("Screen %d"), {std::to_string(screen)}) + ", " +
                   cfg::FormatText(win::_("Send card %d"), {"1"}) + ", " +
                   cfg::FormatText(win::_("Port %d"), {std::to_string(port)}) + " )";
        };
        // An untranslated key comes back as itself. Without this check the comparisons below could
        // pass with English on both sides.
        for (const char* key : {kUnnumbered, kDisordered, kReset})
            EXPECT_NE(win::_(key), key) << "the catalog translates it";

        tx_.ScreenClear();
        AddScreen(2, 1, {{0, 1, 1}, {0, 1, 0}});
        std::string message;
        EXPECT_FALSE(ValidateScreenConfiguration(tx_, message, &prompter_, AnyController()));
        EXPECT_EQ(message,
                  cfg::FormatText(win::_("Screen %d is not configured with the receiver card!"), {"1"}));
        // The prompter keeps the boxes of earlier languages, so the newest one is read with
        // back(), which needs a list that is not empty.
        ASSERT_FALSE(prompter_.asked().empty());
        EXPECT_EQ(prompter_.asked().back().caption, win::_("Prompt"));
        EXPECT_EQ(prompter_.asked().back().text, message);

        const struct {
            std::vector<uint32_t> numbers;
            // The first set lacks a number for its second card, the second repeats number 1.
            const char* reason;
        } cases[] = {{{1, 0, 2}, kUnnumbered}, {{1, 1, 2}, kDisordered}};
        for (const auto& c : cases) {
            tx_.ScreenClear();
            std::vector<Card> cards;
            for (uint32_t n : c.numbers)
                cards.push_back({0, 1, n});
            AddScreen(3, 1, cards);
            EXPECT_FALSE(CheckPortRxcNumbering(0, 0, 1, message, tx_));
            // Port index 1 is written as port 2 and screen index 0 as screen 1.
            EXPECT_EQ(message, win::_(c.reason) + place(1, 2) + win::_(kReset));
        }
    }
    cfg::testing::ExpectEveryLanguageTranslates({kUnnumbered, kDisordered, kReset});
}

TEST_F(ScreenValidationTest, CardsOfALaterScreenFollowOnTheSamePort) {
    AddScreen(3, 1, {{0, 1, 1}, {0, 1, 2}, {0, 1, 3}});
    // The cards are numbered from right to left, so the addresses have to follow the numbers and
    // not the grid order.
    cfg::TScreen& second = AddScreen(5, 1, {{0, 1, 5}, {0, 1, 4}, {0, 1, 3}, {0, 1, 2}, {0, 1, 1}}, 0, 64);
    std::string message;
    ASSERT_TRUE(ValidateScreenConfiguration(tx_, message, &prompter_, AnyController())) << message;
    // Three cards of the first screen come before, so the base is 0x1000 + 3. Card 0 has number 5
    // and gets 0x1003 + 5 - 1 = 0x1007; card 4 has number 1 and gets 0x1003.
    EXPECT_EQ(second.GetRxc(0).RealOrd, 0x1007U);
    EXPECT_EQ(second.GetRxc(4).RealOrd, 0x1003U);
    const cfg::TTxcPortInfo& port = second.GetTxcInfo(0).GetTxcPortInfo(1);
    EXPECT_EQ(port.RealRxcCount, 5U);
    EXPECT_EQ(port.X, 0U);
    EXPECT_EQ(port.Y, 64U);
    // Five cards of 128 pixels end at 640 - 1 = 639; one row of 64 starting at 64 ends at 127.
    EXPECT_EQ(port.Right, 639U);
    EXPECT_EQ(port.Bottom, 127U);
    // The device covers both screens: the wider one gives 5 x 128 = 640, the two rows give 2 x 64
    // = 128, and the port carries 3 + 5 = 8 cards.
    EXPECT_EQ(tx_.GetTxc(0).LCD_W, 640);
    EXPECT_EQ(tx_.GetTxc(0).LCD_H, 128);
    EXPECT_EQ(tx_.GetTxc(0).Port2_RxcCount, 8);
}

TEST_F(ScreenValidationTest, ADeviceWithoutCardsHasAnEmptyArea) {
    tx_.AddTxc(std::make_unique<cfg::TTxc>());
    cfg::TScreen& screen = AddScreen(1, 1, {{0, 0, 1}});
    std::string message;
    ASSERT_TRUE(ValidateScreenConfiguration(tx_, message, &prompter_, AnyController())) << message;
    // Device 1 has no cards, so its record must hold zeros and not the start values of the minimum
    // search.
    const cfg::TTxcInfo& unused = screen.GetTxcInfo(1);
    EXPECT_EQ(unused.X, 0U);
    EXPECT_EQ(unused.Right, 0U);
    EXPECT_EQ(unused.RealRxcCount(), 0U);
}

TEST_F(ScreenValidationTest, GigabitModeChecksPortZeroOnlyAndJudgesTheArea) {
    tx_.Tx_Mode = cfg::Nic_Mode;
    // Ten by ten cards of 128 x 64 (819,200 pixels) on port 0; a gap on port 2 is not looked at.
    std::vector<Card> cards;
    for (uint32_t n = 1; n <= 100; ++n)
        cards.push_back({0, 0, n});
    // Cards 99 and 100 move to port 2 with numbers 9 and 7, a sequence that would be refused
    // there. Port 0 keeps 1 to 98 without a gap, and its outline is still 1280 x 640.
    cards.back() = {0, 2, 7};
    cards[98] = {0, 2, 9};
    AddScreen(10, 10, cards);
    std::string message;
    EXPECT_TRUE(ValidateScreenConfiguration(tx_, message, &prompter_, AnyController()));
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(message.rfind("Gigabit network with the area of more than 1024 * 640 points", 0), 0U)
        << message;
    ASSERT_EQ(prompter_.asked().size(), 1U);
    EXPECT_EQ(prompter_.asked()[0].icon, win::PromptIcon::Warning);
}

TEST_F(ScreenValidationTest, AnOversizedDeviceIsRefusedByTheLoadCheck) {
    std::vector<Card> cards;
    for (uint32_t n = 1; n <= 17; ++n)
        cards.push_back({0, n <= 8 ? 0U : 1U, n <= 8 ? n : n - 8});
    AddScreen(17, 1, cards);
    std::string message;
    EXPECT_FALSE(ValidateScreenConfiguration(tx_, message, &prompter_, AnyController()));
    EXPECT_EQ(message,
              "Send card 1 over the maximum load width, please re set the receiver card connection!");
}

}  // namespace
}  // namespace kav::link
