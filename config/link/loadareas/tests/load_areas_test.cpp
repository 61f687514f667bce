/*
 * Checks the load-area computation on small hand-built configurations. Layout turns port
 * rectangles into the screens of a configuration, Limits stands in for the controller catalog, and
 * the tests read back the result, the refusal text and the rectangles stored in the device record.
 * Many cases sit exactly on a limit or one step past it, so a comparison that changes between
 * "over" and "at least" shows up. Rectangles are inclusive, the last column being x + w - 1. The
 * language tests build the expected text from the same templates the checks have to look up.
 */
#include "config/link/loadareas/load_areas.h"

#include <mutex>

#include <gtest/gtest.h>

#include "config/model/catalogs/catalog_document.h"
#include "config/model/common/testing/every_catalog.h"
#include "config/model/screen/format_text.h"
#include "platform/win/gettext.h"

namespace kav::link {
namespace {

// One controller type known to the catalog with the given limits; every other type unknown.
constexpr uint16_t kKnownType = 0x0A00;

// The limits are captured by value, so the lookup may outlive the argument. Layout never sets
// Control_Type, so the accepted cases need a default-built TTxc to carry kKnownType.
TLoadLimitsLookup Limits(TLoadLimits limits = {}) {
    return [limits](uint16_t type) -> std::optional<TLoadLimits> {
        if (type != kKnownType) return std::nullopt;
        return limits;
    };
}

// The cards on one port: how many, and the inclusive rectangle they cover. A count of 0 marks a
// port without cards, whose rectangle is left out of the device's area.
struct TPortCards {
    uint32_t count = 0;
    uint32_t x = 0, y = 0, right = 0, bottom = 0;
};

// A configuration of `devices` sending cards; screens are added with AddScreen.
struct Layout {
    cfg::TTx tx;
    explicit Layout(int devices = 1) {
        // Cleared first so that the configuration holds exactly `devices` records, whatever a new
        // TTx starts with.
        tx.TxcClear();
        for (int d = 0; d < devices; ++d)
            tx.AddTxc(std::make_unique<cfg::TTxc>());
    }
    // One screen: for each device its four ports; the device's area is the union of its ports.
    void AddScreen(const std::vector<std::array<TPortCards, 4>>& devices) {
        auto screen = std::make_unique<cfg::TScreen>();
        for (const auto& ports : devices) {
            auto info = std::make_unique<cfg::TTxcInfo>();
            // Seeds for the minimum and maximum below. A device without cards keeps them, so its X
            // of 3840 lies right of its Right of 0; that inverted rectangle is how "no area" looks
            // in these tests.
            info->X = info->Y = 3840;
            info->Right = info->Bottom = 0;
            for (int n = 0; n < 4; ++n) {
                const TPortCards& p = ports[static_cast<std::size_t>(n)];
                cfg::TTxcPortInfo& port = info->GetTxcPortInfo(n);
                port.RealRxcCount = p.count;
                port.X = p.x;
                port.Y = p.y;
                port.Right = p.right;
                port.Bottom = p.bottom;
                // A port without cards is copied but not joined to the area; its 0, 0 corner would
                // otherwise pull the device's origin to zero.
                if (p.count == 0) continue;
                info->X = std::min(info->X, p.x);
                info->Y = std::min(info->Y, p.y);
                info->Right = std::max(info->Right, p.right);
                info->Bottom = std::max(info->Bottom, p.bottom);
            }
            screen->AddTxcInfo(std::move(info));
        }
        tx.AddScreen(std::move(screen));
    }
    // One screen of w x h at the origin on the four ports of the first device, split in rows so that no
    // port is over its pixel rate.
    void AddPortsInRows(uint32_t w, uint32_t h) {
        std::array<TPortCards, 4> ports{};
        // Rounded up, so four rows always cover the height: 1025 gives 257 rows per port, and the
        // last port starts at 771 and is cut at 1024 by the min below. The largest port of the
        // cases, 1921 x 270, needs 31,120,200 pixels a second at 60 frames, under the 39,321,600
        // allowed.
        const uint32_t rows = (h + 3) / 4;
        for (uint32_t n = 0; n < 4; ++n) {
            const uint32_t top = n * rows;
            ports[n] = {2, 0, top, w - 1, std::min(h, top + rows) - 1};
        }
        AddScreen({ports});
    }
    // One screen whose first port of the first device covers x, y, w x h.
    void AddOnePort(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
        // The far edges are inclusive, hence the - 1: x 100 and width 400 end at column 499.
        AddScreen({{TPortCards{4, x, y, x + w - 1, y + h - 1}, {}, {}, {}}});
    }
};

// Each limit is tried at its exact value and just above it. 1920 x 1080 is 2,073,600, the whole
// default area, and passes; one column more makes 2,074,680 and fails. Width 2049 and height 1025
// fail while their areas stay far below the limit, so the text must name the right limit. The last
// case passes only because its catalog entry is larger than the defaults.
TEST(LoadAreasTest, DeviceRectangleAgainstTheCatalogLimits) {
    struct Case {
        uint32_t w, h;
        TLoadLimits limits;
        const char* message;  // empty: accepted
    };
    // The default height limit (1024) is lifted where the area is what the case is about.
    const TLoadLimits tallAllowed{false, 2073600, 2048, 1080, 4};
    const Case cases[] = {
        {1920, 1080, tallAllowed, ""},
        {1921, 1080, tallAllowed,
         "Send card 1 over the maximum load area, please re set the receiver card connection!"},
        {2048, 1000, {}, ""},
        {2049,
         500,
         {},
         "Send card 1 over the maximum load width, please re set the receiver card connection!"},
        {1000, 1024, {}, ""},
        {1000,
         1025,
         {},
         "Send card 1 over the maximum load height, please re set the receiver card connection!"},
        {2000, 1000, {false, 3932160, 4096, 2048, 4}, ""},
    };
    for (const Case& c : cases) {
        Layout layout;
        layout.AddPortsInRows(c.w, c.h);
        layout.tx.GetTxc(0).DVI_Frame = 1;
        // Starts with a text so that an accepted configuration is seen to clear it.
        std::string message = "old";
        EXPECT_EQ(CheckTxcLoadAreas(layout.tx, Limits(c.limits), message), *c.message == '\0')
            << c.w << "x" << c.h;
        EXPECT_EQ(message, c.message);
        // Expected for refused sizes too: the rectangle is stored before the limits are checked,
        // and a refusal does not take it back.
        EXPECT_EQ(layout.tx.GetTxc(0).LCD_W, c.w);
        EXPECT_EQ(layout.tx.GetTxc(0).LCD_H, c.h);
    }
}

// The limit itself is allowed: 1024 x 640 x 60 and 1280 x 1024 x 30 are both exactly 39,321,600.
// The same product as 640 x 1024 fails because a port taller than wide has the lower limit of
// 39,164,313; there 1019 rows give 39,129,600 and pass, while 1020 would give 39,168,000.
TEST(LoadAreasTest, PortPixelRate) {
    struct Case {
        int64_t w, h, frame;
        bool over;
    };
    const Case cases[] = {
        {1024, 640, 60, false}, {1025, 640, 60, true},   {640, 1024, 60, true},
        {640, 1019, 60, false}, {1280, 1024, 30, false}, {1280, 1024, 31, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortOverPixelRate(c.w, c.h, c.frame), c.over) << c.w << "x" << c.h;
}

TEST(LoadAreasTest, APortOverItsRateIsNamedWithItsNumber) {
    Layout layout;
    // Port 2 runs from column 0 to 1024 and row 256 to 895, so it is 1025 x 640, one column too
    // wide at 60 frames. The device's union of 1025 x 896 keeps the default limits, which leaves
    // the port as the only reason to refuse.
    layout.AddScreen({{TPortCards{1, 0, 0, 511, 255}, TPortCards{2, 0, 256, 1024, 895}, {}, {}}});
    std::string message;
    EXPECT_FALSE(CheckTxcLoadAreas(layout.tx, Limits(), message));
    EXPECT_EQ(
        message,
        "Send card 1 of Ethernet port 2  over the maximum load area, please re set the screen to receiver "
        "card connection!");

    // In this mode the same refusal calls the device a video processor; only the start of the text
    // is compared.
    layout.tx.Tx_Mode = cfg::QIV_Mode;
    EXPECT_FALSE(CheckTxcLoadAreas(layout.tx, Limits(), message));
    EXPECT_EQ(message.rfind("Video processor 1 of Ethernet port 2  over", 0), 0U) << message;
}

// The refusals of a device or a port over its load are in the window's language, the device named by
// the catalog's word.
TEST(LoadAreasTest, LoadRefusalsAreInTheWindowLanguage) {
    // These templates are lookup keys as well as texts, so they must match the ones used by the
    // checks to the letter, including the two spaces after the port number.
    constexpr const char* kPort =
        "%s of Ethernet port %d  over the maximum load area, please re set the screen to receiver card "
        "connection!";
    constexpr const char* kArea =
        "%s over the maximum load area, please re set the receiver card connection!";
    constexpr const char* kWidth =
        "%s over the maximum load width, please re set the receiver card connection!";
    constexpr const char* kHeight =
        "%s over the maximum load height, please re set the receiver card connection!";
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    const TLoadLimits tallAllowed{false, 2073600, 2048, 1080, 4};
    for (std::string_view code : {"fr", "pt", "vi"}) {
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        // The device name is translated and filled in first, then placed as a whole into the
        // translated sentence, so each language keeps its own word order.
        const std::string sendCard = cfg::FormatText(win::_("Send card %d"), {"1"});
        const struct {
            uint32_t w, h;
            TLoadLimits limits;
            std::string expected;
        } cases[] = {
            {1921, 1080, tallAllowed, cfg::FormatText(win::_(kArea), {sendCard})},
            {2049, 500, {}, cfg::FormatText(win::_(kWidth), {sendCard})},
            {1000, 1025, {}, cfg::FormatText(win::_(kHeight), {sendCard})},
        };
        for (const auto& c : cases) {
            Layout layout;
            layout.AddPortsInRows(c.w, c.h);
            layout.tx.GetTxc(0).DVI_Frame = 1;
            std::string message;
            EXPECT_FALSE(CheckTxcLoadAreas(layout.tx, Limits(c.limits), message));
            EXPECT_EQ(message, c.expected);
        }
        Layout layout;
        // The same 1025 x 640 second port as in the English test, so the two stay comparable.
        layout.AddScreen({{TPortCards{1, 0, 0, 511, 255}, TPortCards{2, 0, 256, 1024, 895}, {}, {}}});
        std::string message;
        EXPECT_FALSE(CheckTxcLoadAreas(layout.tx, Limits(), message));
        EXPECT_EQ(message, cfg::FormatText(win::_(kPort), {sendCard, "2"}));
        layout.tx.Tx_Mode = cfg::QIV_Mode;
        EXPECT_FALSE(CheckTxcLoadAreas(layout.tx, Limits(), message));
        EXPECT_EQ(message, cfg::FormatText(win::_(kPort),
                                           {cfg::FormatText(win::_("Video processor %d"), {"1"}), "2"}));
    }
    cfg::testing::ExpectEveryLanguageTranslates({kPort, kArea, kWidth, kHeight});
}

TEST(LoadAreasTest, PortsAreStoredWithTheirMinimumSizeAndCounts) {
    Layout layout;
    layout.AddScreen({{TPortCards{3, 10, 20, 109, 39}, TPortCards{5, 10, 40, 609, 239}, {}, {}}});
    std::string message;
    ASSERT_TRUE(CheckTxcLoadAreas(layout.tx, Limits(), message)) << message;
    const cfg::TTxc& txc = layout.tx.GetTxc(0);
    EXPECT_EQ(txc.Port1_RxcCount, 3);
    EXPECT_EQ(txc.Port1_X, 10);
    EXPECT_EQ(txc.Port1_W, 256);  // 100 wide, raised to the minimum width
    EXPECT_EQ(txc.Port1_H, 64);   // 20 high, raised to the minimum height
    // The edge stays the real last column although the width was raised; X + W - 1 would give 265
    // here.
    EXPECT_EQ(txc.Port1_R, 109);
    EXPECT_EQ(txc.Port2_RxcCount, 5);
    EXPECT_EQ(txc.Port2_W, 600);
    EXPECT_EQ(txc.Port2_H, 200);
    EXPECT_EQ(txc.Resolution_X, 10);
    EXPECT_EQ(txc.Resolution_Y, 20);
    // The device takes the true union, columns 10 to 609 and rows 20 to 239. The minimum port size
    // does not enlarge it.
    EXPECT_EQ(txc.LCD_W, 600);
    EXPECT_EQ(txc.LCD_H, 220);
    // Ports without cards carry the largest port's rectangle, with its width as their right edge.
    EXPECT_EQ(txc.Port3_RxcCount, 0);
    EXPECT_EQ(txc.Port3_X, 10);
    EXPECT_EQ(txc.Port3_Y, 40);
    EXPECT_EQ(txc.Port3_W, 600);
    EXPECT_EQ(txc.Port3_H, 200);
    EXPECT_EQ(txc.Port3_B, 239);
    EXPECT_EQ(txc.Port3_R, 600);
    EXPECT_EQ(layout.tx.FPS_Half_Flag, 0);
}

// The port covers columns 100 to 499 and rows 50 to 249. With the origin fixed at 0, 0 the size
// runs from zero to the far edge, giving 500 x 250 instead of 400 x 200.
TEST(LoadAreasTest, FixedOriginCountsFromZero) {
    Layout layout;
    layout.AddOnePort(100, 50, 400, 200);
    TLoadLimits limits;
    limits.FixLcdOrigin = true;
    std::string message;
    ASSERT_TRUE(CheckTxcLoadAreas(layout.tx, Limits(limits), message));
    EXPECT_EQ(layout.tx.GetTxc(0).Resolution_X, 0);
    EXPECT_EQ(layout.tx.GetTxc(0).Resolution_Y, 0);
    EXPECT_EQ(layout.tx.GetTxc(0).LCD_W, 500);
    EXPECT_EQ(layout.tx.GetTxc(0).LCD_H, 250);
}

TEST(LoadAreasTest, ADeviceWithoutCardsTakesTheLargestPort) {
    Layout layout(2);
    layout.AddScreen({{TPortCards{2, 0, 0, 799, 299}, {}, {}, {}}, {}});
    // A stale value, to show that the record of a device without cards is overwritten and not just
    // left alone.
    layout.tx.GetTxc(1).Resolution_X = 77;
    std::string message;
    ASSERT_TRUE(CheckTxcLoadAreas(layout.tx, Limits(), message)) << message;
    const cfg::TTxc& empty = layout.tx.GetTxc(1);
    EXPECT_EQ(empty.Resolution_X, 0);
    EXPECT_EQ(empty.Resolution_Y, 0);
    // The 800 x 300 rectangle comes from the first device, so the largest port is sought across
    // devices, not within one. As with empty ports elsewhere, the right edge holds the width, 800,
    // not the last column 799.
    EXPECT_EQ(empty.Port1_W, 800);
    EXPECT_EQ(empty.Port4_H, 300);
    EXPECT_EQ(empty.Port4_R, 800);
    EXPECT_GE(empty.LCD_W, 800);
}

TEST(LoadAreasTest, AnUnknownControllerFailsWithoutText) {
    Layout layout;
    layout.AddOnePort(0, 0, 100, 100);
    layout.tx.GetTxc(0).Control_Type = 0x1234;
    // The old text must go, or a caller would show a refusal that belongs to an earlier check.
    std::string message = "old";
    EXPECT_FALSE(CheckTxcLoadAreas(layout.tx, Limits(), message));
    EXPECT_TRUE(message.empty());
    EXPECT_FALSE(CheckPortLoadAreas(layout.tx, Limits(), message));
}

// Here the port fields of the record are the input and the screens are not used. Ports 1 to 3
// reach column 612 and row 512, and the zero-sized third port still pulls the origin to 0, so the
// width is 612 rather than 512. Port 4 would stretch the area to 1000 x 700, but with a PortCount
// of 3 it is left out and zeroed.
TEST(LoadAreasTest, HandSetPortsGiveTheDeviceRectangle) {
    Layout layout;
    cfg::TTxc& txc = layout.tx.GetTxc(0);
    txc.Port1_X = 100, txc.Port1_Y = 0, txc.Port1_W = 512, txc.Port1_H = 256;
    txc.Port2_X = 100, txc.Port2_Y = 256, txc.Port2_W = 512, txc.Port2_H = 256;
    txc.Port3_X = 0, txc.Port3_Y = 0, txc.Port3_W = 0, txc.Port3_H = 0;
    txc.Port4_X = 300, txc.Port4_Y = 600, txc.Port4_W = 700, txc.Port4_H = 100;
    TLoadLimits limits;
    limits.PortCount = 3;
    std::string message;
    ASSERT_TRUE(CheckPortLoadAreas(layout.tx, Limits(limits), message)) << message;
    EXPECT_EQ(txc.Resolution_X, 0);  // the empty third port starts at 0
    EXPECT_EQ(txc.LCD_W, 612);
    EXPECT_EQ(txc.LCD_H, 512);
    EXPECT_EQ(txc.Port4_W, 0);  // beyond the device's ports
    EXPECT_EQ(txc.Port4_X, 0);

    // One column over what 640 rows allow at 60 frames, so the hand-set path must apply the port
    // rate and name port 2.
    txc.Port2_W = 1025;
    txc.Port2_H = 640;
    EXPECT_FALSE(CheckPortLoadAreas(layout.tx, Limits(limits), message));
    EXPECT_EQ(message.rfind("Send card 1 of Ethernet port 2  over", 0), 0U) << message;
}

// The two limits are treated differently at their exact value. 1024 x 640 = 655,360 already warns,
// while 1280 x 768 = 983,040 still only warns and one pixel more is refused. The refused case is a
// single row 983,041 wide, as no smaller step over the limit exists.
TEST(LoadAreasTest, GigabitArea) {
    struct Case {
        uint32_t w, h;
        TGigabitArea result;
        const char* start;
    };
    const Case cases[] = {
        {1024, 639, TGigabitArea::Fine, ""},
        {1024, 640, TGigabitArea::Warning,
         "Gigabit network with the area of more than 1024 * 640 points, may"},
        {1280, 768, TGigabitArea::Warning,
         "Gigabit network with the area of more than 1024 * 640 points, may"},
        {983041, 1, TGigabitArea::Refused,
         "Gigabit network with more than the maximum load area 1280 * 768 points!"},
    };
    for (const Case& c : cases) {
        Layout layout;
        // An origin away from zero shows that the union reports the real position and does not
        // start from 0, 0.
        layout.AddOnePort(5, 7, c.w, c.h);
        TAreaRect area;
        std::string message;
        EXPECT_EQ(CheckGigabitArea(layout.tx, area, message), c.result) << c.w << "x" << c.h;
        EXPECT_EQ(message.rfind(c.start, 0), 0U) << message;
        EXPECT_EQ(area.X, 5);
        EXPECT_EQ(area.Bottom, 7 + c.h - 1);
    }
    Layout empty;
    // One device with four ports without cards. The seeds of the area would give a side of 0 -
    // 3840 + 1 = -3839, and two of those multiply to 14,737,921, over the refusal limit, so an
    // empty area must not be judged by its product.
    empty.AddScreen({{}});
    TAreaRect area;
    std::string message;
    EXPECT_EQ(CheckGigabitArea(empty.tx, area, message), TGigabitArea::Fine);
}

// The gigabit warning and refusal are in the window's language.
TEST(LoadAreasTest, GigabitAreaTextsAreInTheWindowLanguage) {
    // Ends in a space because the advice, translated on its own, is appended directly after it.
    constexpr const char* kWarning =
        "Gigabit network with the area of more than %s points, may appear card Caton, frame rate caused by "
        "the screen flicker and other anomalies. ";
    constexpr const char* kAdvice =
        "At this point in the frame rate option, select the lower frame rate, and re-download the receiving "
        "card display parameters.";
    constexpr const char* kRefusal = "Gigabit network with more than the maximum load area %s points!";
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"fr", "pt", "vi"}) {
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        const struct {
            uint32_t w, h;
            TGigabitArea result;
            std::string expected;
        } cases[] = {
            {1024, 640, TGigabitArea::Warning,
             cfg::FormatText(win::_(kWarning), {"1024 * 640"}) + win::_(kAdvice)},
            {983041, 1, TGigabitArea::Refused, cfg::FormatText(win::_(kRefusal), {"1280 * 768"})},
        };
        for (const auto& c : cases) {
            Layout layout;
            layout.AddOnePort(5, 7, c.w, c.h);
            TAreaRect area;
            std::string message;
            EXPECT_EQ(CheckGigabitArea(layout.tx, area, message), c.result);
            EXPECT_EQ(message, c.expected);
        }
    }
    cfg::testing::ExpectEveryLanguageTranslates({kWarning, kAdvice, kRefusal});
}

TEST(LoadAreasTest, LimitsFromTheCatalog) {
    cfg::TCatalog catalog = cfg::LoadControllerList();
    std::mutex mutex;
    // The lookup works on a node and a mutex it does not own: the catalog document and the mutex
    // must outlive it, as this order of declaration ensures.
    const TLoadLimitsLookup lookup = CatalogLoadLimits(catalog.list, mutex);
    const std::optional<TLoadLimits> wide = lookup(2818);
    ASSERT_TRUE(wide);
    // Differs from the default of 2,073,600, so the value must have come from the catalog and not
    // from an untouched TLoadLimits.
    EXPECT_EQ(wide->MaxArea, 3932160);
    EXPECT_FALSE(lookup(4660));
}

}  // namespace
}  // namespace kav::link
