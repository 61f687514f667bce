/*
 * Follows a flash text from the list file's values to the finished bitmap. The first group pins
 * the argument string and its wrapping, the second loads movies by name and from bytes and calls
 * their function, and the last renders whole files and counts pixels by colour. Tests that load
 * movies by name depend on gBlintoHandle, which the included test environment sets before the
 * first test runs.
 */
#include "player/model/flashtext/render_flash_text.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "platform/win/resources.h"
#include "player/foundation/shared/flash_text_types.h"
#include "player/model/flashtext/flash_movies.h"
#include "player/model/flashtext/tests/blinto_for_tests.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using kav::testing::TempDir;
using kav::testing::WriteFileText;

// The low byte of the colour holds red, so 0x0000FF is red and appears in the argument as
// 0xFF0000.
FlashTextFile Sample() {
    FlashTextFile file;
    file.TextList = "Hello";
    file.TextFontname = "Arial";
    file.TextFontsize = 12;
    file.TextFontcolor = 0x0000FF;
    file.TextFontspace = "3";
    file.TextFontbold = true;
    file.TextBackcolor = 0;
    return file;
}

TEST(FlashTextCall, ParameterStringOfASampleElement) {
    const FlashTextCall call = PrepareFlashTextCall(Sample(), 400, 50);
    // Of the three equal colours in the argument only the first comes from the file; the other two
    // are constants. The lone 1 between empty fields is bold, and the empty field right after it
    // is italic switched off.
    EXPECT_EQ(call.joinedLines, "Hello");
    EXPECT_EQ(call.argument,
              "Hello`400`50`Arial`16`1`3`0`0`0xFF0000`0xFF0000`0xFF0000``1````1`1`0x000000```1000`1800`950");
}

TEST(FlashTextCall, LeadingFieldsFollowTheFontSize) {
    struct Case {
        int points, pixels;
        std::string leading, last;
    };
    // The sizes cover an even gap between pixels and points (4 at 12 and 11), an odd one (3 at 9
    // and 10) and none. At 10 points the height is 13, giving (1 + 13) * 100 = 1400 and (3 + 13) *
    // 50 = 800; at 0 points L is -1, giving 0 and -50.
    const Case cases[] = {{12, 16, "1800", "950"},
                          {9, 12, "1300", "750"},
                          {10, 13, "1400", "800"},
                          {11, 15, "1700", "900"},
                          {0, 0, "0", "-50"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FontPixelHeight(c.points), c.pixels) << c.points;
        FlashTextFile file = Sample();
        file.TextFontsize = c.points;
        const std::string argument = BuildAddTextArgument(file, "x", 10, 10, c.pixels);
        // The last two fields are cut out from the end; searching from last - 1 steps over the
        // final separator.
        const auto last = argument.rfind('`');
        const auto before = argument.rfind('`', last - 1);
        EXPECT_EQ(argument.substr(before + 1, last - before - 1), c.leading) << c.points;
        EXPECT_EQ(argument.substr(last + 1), c.last) << c.points;
    }
}

TEST(FlashTextCall, LongTextIsWrappedToTheStageWidth) {
    FlashTextFile file = Sample();
    file.TextList = "The quick brown fox jumps over the lazy dog";
    const FlashTextCall call = PrepareFlashTextCall(file, 90, 200);
    const QStringList lines = QString::fromStdString(call.joinedLines).split('^');
    ASSERT_GT(lines.size(), 2);
    // Nothing is dropped at the breaks: the lines put together again give the text with all its
    // spaces.
    EXPECT_EQ(lines.join("").toStdString(), file.TextList);
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(call.argument.rfind(call.joinedLines + "`90`200`", 0), 0u);
    const auto parsed = ParseAddTextArgument(call.argument);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->lines, lines);
    EXPECT_EQ(parsed->pixelSize, 16);
    EXPECT_EQ(parsed->spacing, 3);
    EXPECT_EQ(parsed->colour, QColor(255, 0, 0));
    EXPECT_TRUE(parsed->bold);
    EXPECT_FALSE(parsed->italic);
    // The leading field is 1800 at 12 points, and the parsed height is a hundredth of it.
    EXPECT_EQ(parsed->lineHeight, 18);
}

TEST(FlashMovies, EveryEffectNameHasAMovieInTheLibrary) {
    // One effect name for each movie, so the numbers 0 to 72 are valid for both.
    EXPECT_EQ(kav::foundation::FlashEffectNames().size(), static_cast<size_t>(kFlashMovieCount));
    for (int i = 0; i < kFlashMovieCount; ++i) {
        const auto bytes =
            kav::win::LoadModuleResource(gBlintoHandle.load(), "FW_" + std::to_string(i), "file");
        ASSERT_TRUE(bytes) << i;
        const auto movie = ReadFlashMovie(*bytes);
        ASSERT_TRUE(movie) << i;
        // The number written inside the resource has to agree with the name it is stored under.
        EXPECT_EQ(movie->number, i);
    }
    FlashMoviePlayer player;
    // Resource names are found whatever their case, as the library's look-ups are.
    const std::pair<const char*, bool> names[] = {{"FW_0", true},   {"FW_72", true}, {"FW_73", false},
                                                  {"FW_-1", false}, {"FW_", false},  {"fw_3", true},
                                                  {"FW_3x", false}};
    for (const auto& [name, loads] : names)
        EXPECT_EQ(player.LoadMovie(name), loads) << name;
}

TEST(FlashMovies, NoMovieLoadsWithoutTheLibrary) {
    // The handle is shared by the whole test binary, so it is put back below. The check in between
    // is an EXPECT, which goes on after a failure and so still reaches that line.
    void* library = gBlintoHandle.exchange(nullptr);
    FlashMoviePlayer player;
    EXPECT_FALSE(player.LoadMovie("FW_0"));
    gBlintoHandle = library;
}

TEST(FlashMovies, DamagedMoviesAreRefused) {
    // Each refused text departs from the good one in one respect: format version, a number past 72
    // or below 0, an unknown look, swapped lines, a missing look, or no content. The line break at
    // the end is optional.
    const std::pair<const char*, bool> movies[] = {
        {"kavflash 1\nmovie 4\nlook glow\n", true},
        {"kavflash 1\nmovie 4\nlook glow", true},
        {"kavflash 2\nmovie 4\nlook glow\n", false},
        {"kavflash 1\nmovie 73\nlook glow\n", false},
        {"kavflash 1\nmovie -1\nlook glow\n", false},
        {"kavflash 1\nmovie 4\nlook sparkle\n", false},
        {"kavflash 1\nlook glow\nmovie 4\n", false},
        {"kavflash 1\nmovie 4\n", false},
        {"", false},
    };
    for (const auto& [text, good] : movies) {
        const std::string_view view(text);
        // The view stops before the terminating zero, so the reader gets the text's bytes alone
        // and the empty literal becomes a span of length 0.
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(view.data()), view.size());
        EXPECT_EQ(ReadFlashMovie(bytes).has_value(), good) << text;
    }
    FlashMoviePlayer player;
    const std::string_view glow = "kavflash 1\nmovie 4\nlook glow\n";
    EXPECT_TRUE(player.LoadMovieFromStream(
        std::span(reinterpret_cast<const std::uint8_t*>(glow.data()), glow.size())));
}

TEST(FlashMovies, BadCallsDrawNothing) {
    FlashMoviePlayer player;
    player.SetStage(20, 10);
    const std::string argument = PrepareFlashTextCall(Sample(), 20, 10).argument;
    // A sized stage is not enough; without a movie the call is refused even with a good argument.
    EXPECT_FALSE(player.CallFunction("addText", argument)) << "no movie loaded";
    ASSERT_TRUE(player.LoadMovie("FW_5"));
    EXPECT_FALSE(player.CallFunction("removeText", argument));
    EXPECT_FALSE(player.CallFunction("addText", "a`b`c"));
    // One field too many is refused just as too few are.
    EXPECT_FALSE(ParseAddTextArgument(argument + "`extra").has_value());
    // The same argument is accepted here, so the refusals above were due to the function name and
    // the field count.
    EXPECT_TRUE(player.CallFunction("addText", argument));
}

// `test` is a plain function pointer, so the lambdas passed in cannot capture anything. Its bool
// result adds 0 or 1.
int CountColour(const QImage& image, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

TEST(RenderFlashText, WritesTheMoviesFrameAsABitmap) {
    TempDir dir;
    // The capital extension checks that its letter case does not matter all the way through the
    // rendering.
    WriteFileText(dir / "list.OFXT",
                  R"({"TextList":"Sale","TextFontname":"Arial","TextFontsize":24,"TextFontcolor":255,)"
                  R"("TextFontspace":1,"TextFontbold":-1,"TextFontitalic":0,"TextBackcolor":0})");
    kav::foundation::Out_FlashInfo info;
    info.stunt = 28;  // a plain look
    info.outfile = (dir / "plain.fxtpic").string();
    ASSERT_TRUE(RenderFlashTextFile(dir / "list.OFXT", 160, 60, info));
    QImage plain(QString::fromStdString(info.outfile), "BMP");
    ASSERT_EQ(plain.size(), QSize(160, 60));
    // Pure red is the list's text colour, 255; this count is the measure for the rainbow picture
    // below.
    const int red = CountColour(plain, [](QRgb p) { return p == qRgb(255, 0, 0); });
    EXPECT_GT(red, 50);
    EXPECT_EQ(plain.pixel(0, 0), qRgb(0, 0, 0)) << "the stage is the list's back colour";

    info.stunt = 23;  // rainbow
    info.outfile = (dir / "rainbow.fxtpic").string();
    ASSERT_TRUE(RenderFlashTextFile(dir / "list.OFXT", 160, 60, info));
    const QImage rainbow(QString::fromStdString(info.outfile), "BMP");
    // The rainbow look must take pure red away from the same text and bring in strong blue, which
    // red text on black does not have.
    EXPECT_LT(CountColour(rainbow, [](QRgb p) { return p == qRgb(255, 0, 0); }), red);
    EXPECT_GT(CountColour(rainbow, [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 60; }), 0);
}

TEST(RenderFlashText, NothingForMissingFilesOtherExtensionsAndUnknownEffects) {
    TempDir dir;
    const std::string list =
        R"({"TextList":"A","TextFontname":"Arial","TextFontsize":12,"TextFontcolor":255})";
    WriteFileText(dir / "list.ofxt", list);
    WriteFileText(dir / "list.txt", list);
    struct Case {
        std::filesystem::path file;
        int stunt;
    };
    // One reason to fail in each case: no file, the right content under another extension, and a
    // good list with the number just past the last movie, which stops at LoadMovie before the
    // argument is used.
    const Case cases[] = {{dir / "missing.ofxt", 0}, {dir / "list.txt", 0}, {dir / "list.ofxt", 73}};
    for (const Case& c : cases) {
        kav::foundation::Out_FlashInfo info;
        info.stunt = c.stunt;
        info.outfile = (dir / "out.fxtpic").string();
        EXPECT_FALSE(RenderFlashTextFile(c.file, 50, 20, info)) << c.file << " " << c.stunt;
        EXPECT_FALSE(std::filesystem::exists(info.outfile));
    }
}

}  // namespace
}  // namespace kav::model
