// The flash-text request: wrapping on fixed character widths, the 25 fields of "addText" byte for
// byte, the ExternalInterface request, and the escaping that keeps user text inside its fields.
#include <gtest/gtest.h>

#include "player/model/flashtext/tests/blinto_for_tests.h"

#include <fstream>

#include "player/controllers/flashtext/flash_player_control.h"
#include "player/controllers/flashtext/flash_text_request.h"
#include "testing/temp_program_folder.h"

namespace kav::controllers {
namespace {

kav::model::FlashTextFile ReadFixture(const kav::testing::TempDir& dir, const std::string& json) {
    const auto path = dir.path() / "lines.OFXT";
    std::ofstream(path) << json;
    const auto file = kav::model::ReadFlashTextFile(path);
    EXPECT_TRUE(file.has_value());
    return file.value_or(kav::model::FlashTextFile{});
}

size_t CountFields(const std::string& argument) {
    return static_cast<size_t>(std::count(argument.begin(), argument.end(), '`')) + 1;
}

TEST(FlashTextRequest, AddTextAndRequestMatchTheFileByteForByte) {
    kav::testing::TempDir dir;
    const auto file = ReadFixture(dir, R"({"TextList":"AB CD","TextFontname":"Arial","TextFontsize":12,
        "TextFontcolor":255,"TextFontspace":2,"TextFontbold":true,"TextFontitalic":false,"TextBackcolor":65280})");
    // Every character 10 pixels wide, 2 pixels of extra advance ((16 - 12) / 2): the fourth character
    // would end at 46 > 40 and starts the second line.
    const std::vector<int> widths(5, 10);
    const FlashTextRequest request = PrepareFlashTextRequest(file, widths, 16, 40, 30, 3, 4);
    ASSERT_EQ(request.lines, (std::vector<std::string>{"AB ", "CD"}));
    const std::string expected =
        "AB ^CD`40`30`Arial`16`1`2`0`0`0xFF0000`0xFF0000`0xFF0000``1````4`1`0x00FF00```4000`1800`950";
    EXPECT_EQ(request.argument, expected);
    EXPECT_EQ(CountFields(request.argument), 25u);
    EXPECT_EQ(request.requestXml, "<invoke name=\"addText\" returntype=\"\"><arguments><string>" + expected +
                                      "</string></arguments></invoke>");
}

TEST(FlashTextRequest, FontValuesFollowTheParityOfTheGap) {
    struct Case {
        int32_t fh, size, half, l;
    };
    for (const Case c : {Case{16, 12, 2, 3}, Case{17, 12, 2, 5}, Case{12, 12, 0, -1}, Case{11, 12, 0, -2}}) {
        const FlashFontValues v = FlashFontValuesOf(c.fh, c.size);
        EXPECT_EQ(v.half, c.half) << c.fh;
        EXPECT_EQ(v.l, c.l) << c.fh;
    }
}

TEST(FlashTextRequest, UserSeparatorsAndMarkupStayInsideTheirFields) {
    kav::model::FlashTextFile file;
    file.TextList = "a`b^c<&>%";
    file.TextFontname = "Odd`Font^";
    file.TextFontsize = 12;
    const std::vector<int> widths(file.TextList.size(), 1);
    const FlashTextRequest request = PrepareFlashTextRequest(file, widths, 16, 400, 30, 1, 0);
    ASSERT_EQ(request.lines.size(), 1u);
    EXPECT_EQ(CountFields(request.argument), 25u);
    EXPECT_EQ(request.argument.substr(0, request.argument.find('`')), "a%60b%5Ec<&>%25");
    // The request carries no raw markup from the text.
    EXPECT_NE(request.requestXml.find("c&lt;&amp;&gt;%25"), std::string::npos);
    const auto parsed = ParseFlashRequestXml(request.requestXml);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->function, "addText");
    EXPECT_EQ(parsed->argument, request.argument);
    EXPECT_EQ(UnescapeFlashField(EscapeFlashField(file.TextList)), file.TextList);
    EXPECT_EQ(UnescapeFlashField("%6x%"), "%6x%");
}

TEST(FlashTextRequest, ControlPlaysOneLineAfterAnotherAndReportsEachEnd) {
    kav::model::FlashTextFile file;
    file.TextList = "ab`cd";
    file.TextFontname = "DejaVu Sans";
    file.TextFontsize = 12;
    file.TextFontcolor = 0xFFFFFF;
    const std::vector<int> widths(5, 10);
    const FlashTextRequest request = PrepareFlashTextRequest(file, widths, 16, 40, 20, 1, 1);
    ASSERT_EQ(request.lines, (std::vector<std::string>{"ab`", "cd"}));

    TFlashPlayerControl control;
    control.Width = 60;
    control.Height = 20;
    std::vector<std::string> calls;
    control.OnFlashCall = [&](const std::string& r) { calls.push_back(r); };
    EXPECT_THROW(control.LoadMovie("FW_73"), std::runtime_error);
    control.LoadMovie("FW_5");
    control.Play();
    control.CallFunction(request.requestXml);
    const auto first = TFlashPlayerControl::LineDuration(3, 2, 1000);
    const auto second = TFlashPlayerControl::LineDuration(2, 2, 1000);
    control.Advance(first - std::chrono::milliseconds(1));
    EXPECT_TRUE(calls.empty());
    const auto frameA = control.CreateFrameBitmap();
    ASSERT_TRUE(frameA.has_value());
    control.Advance(std::chrono::milliseconds(1));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("ChangeText"), std::string::npos);
    EXPECT_EQ(control.CurrentLine(), 1);
    control.Advance(second);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(control.CurrentLine(), 0);  // the movie runs on from the first line
    // The second line's frame differs from the first's.
    control.Advance(first);
    const auto frameB = control.CreateFrameBitmap();
    ASSERT_TRUE(frameB.has_value());
    EXPECT_NE(*frameA, *frameB);
}

TEST(FlashTextRequest, ALongGapEndsEveryLineOnceAndStopsWhereTheMovieWouldBe) {
    kav::model::FlashTextFile file;
    file.TextList = "ab`cd";
    file.TextFontname = "DejaVu Sans";
    file.TextFontsize = 12;
    file.TextFontcolor = 0xFFFFFF;
    const FlashTextRequest request = PrepareFlashTextRequest(file, std::vector<int>(5, 10), 16, 40, 20, 1, 1);
    ASSERT_EQ(request.lines, (std::vector<std::string>{"ab`", "cd"}));
    TFlashPlayerControl control;
    std::vector<std::string> calls;
    control.OnFlashCall = [&](const std::string& r) { calls.push_back(r); };
    control.LoadMovie("FW_5");
    control.Play();
    control.CallFunction(request.requestXml);
    // At speed 2 with a 1000 ms hold the lines last 2 * 20 * 3 + 1000 = 1120 ms and 2 * 20 * 2 + 1000 =
    // 1080 ms, 2200 ms a pass. A thousand passes and 1200 ms on, the first line has ended and the
    // second is 80 ms in: one pass of ends (two) and the first line's end, not 2001 of them.
    control.Advance(std::chrono::milliseconds(1000 * 2200 + 1200));
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(control.CurrentLine(), 1);
    control.Advance(std::chrono::milliseconds(1080 - 80 - 1));
    EXPECT_EQ(control.CurrentLine(), 1) << "the second line still has 1 ms to go";
    control.Advance(std::chrono::milliseconds(1));
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(control.CurrentLine(), 0);
}

}  // namespace
}  // namespace kav::controllers
