// The custom gamma curve file: one or three values a line, 256 lines, each value a 16-bit level; a
// file with any fault is refused with the line that holds it.
#include <gtest/gtest.h>

#include <string>

#include "config/model/tables/custom_gamma_file.h"

namespace kav::cfg {
namespace {

// 256 lines made by `line(i)`, each ended by `end`.
template <class F>
std::string File(F line, const char* end = "\n") {
    std::string text;
    for (int i = 0; i < 256; ++i)
        text += line(i) + end;
    return text;
}

// The factor 257 makes the last line exactly 65535 (255 * 257), so both ends of the 16-bit range
// are covered.
TEST(CustomGammaFile, OneValueALineGivesTheSameCurveToAllThreeColours) {
    const auto result = ParseCustomGammaText(File([](int i) { return std::to_string(i * 257); }));
    const auto* curve = std::get_if<TCustomGammaCurve>(&result);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->red[0], 0);
    EXPECT_EQ(curve->red[1], 257);
    EXPECT_EQ(curve->red[255], 65535);
    EXPECT_EQ(curve->green, curve->red);
    EXPECT_EQ(curve->blue, curve->red);
}

// Blanks and tabs around values, CR LF line ends and empty lines after the 256th must all be
// accepted. The three multiples differ, so a mix-up of the colour columns would show.
TEST(CustomGammaFile, ThreeValuesALineWithSpacesAndCrLfAndTrailingEmptyLines) {
    const std::string text = File(
                                 [](int i) {
                                     return " " + std::to_string(i) + " , " + std::to_string(2 * i) + ",\t" +
                                            std::to_string(3 * i);
                                 },
                                 "\r\n") +
                             "\r\n\n";
    const auto result = ParseCustomGammaText(text);
    const auto* curve = std::get_if<TCustomGammaCurve>(&result);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->red[100], 100);
    EXPECT_EQ(curve->green[100], 200);
    EXPECT_EQ(curve->blue[100], 300);
    EXPECT_EQ(curve->blue[255], 765);
}

// Expected lines count from 1 while withLine counts from 0, so a fault placed at 9 is reported at
// 10.
TEST(CustomGammaFile, FaultsAreRefusedWithTheirLine) {
    struct Case {
        std::string text;
        TCustomGammaFault fault;
        std::size_t line;
    };
    const auto withLine = [](int at, std::string bad) {
        return File([&](int i) { return i == at ? bad : std::to_string(i); });
    };
    const Case cases[] = {
        {withLine(9, "65536"), TCustomGammaFault::OutOfRange, 10},
        {withLine(0, "99999999999999999999999"), TCustomGammaFault::OutOfRange, 1},
        {withLine(3, "-1"), TCustomGammaFault::NotANumber, 4},
        {withLine(3, "12a"), TCustomGammaFault::NotANumber, 4},
        {withLine(5, "0x10"), TCustomGammaFault::NotANumber, 6},
        {withLine(7, "1,2"), TCustomGammaFault::ValueCount, 8},
        {withLine(7, "1,2,3,4"), TCustomGammaFault::ValueCount, 8},
        {withLine(8, "1,,3"), TCustomGammaFault::NotANumber, 9},
        {withLine(20, ""), TCustomGammaFault::NotANumber, 21},
        {File([](int i) { return std::to_string(i); }) + "7\n", TCustomGammaFault::TooManyLines, 257},
        {"1\n2\n3\n", TCustomGammaFault::TooFewLines, 4},
        {"", TCustomGammaFault::TooFewLines, 1},
        {std::string(kCustomGammaFileLimit + 1, '1'), TCustomGammaFault::TooLarge, 0},
    };
    // Only the first 40 characters are printed on failure, which keeps the oversized case from
    // flooding the output.
    for (const Case& c : cases) {
        const auto result = ParseCustomGammaText(c.text);
        const auto* error = std::get_if<TCustomGammaError>(&result);
        ASSERT_NE(error, nullptr) << c.text.substr(0, 40);
        EXPECT_EQ(error->fault, c.fault) << c.text.substr(0, 40);
        EXPECT_EQ(error->line, c.line) << c.text.substr(0, 40);
    }
}

// The three colours agree below level 128 and differ from there on, so the text holds lines of one
// value and lines of three, and both forms must survive the round trip.
TEST(CustomGammaFile, ACurveComesBackFromItsOwnText) {
    TCustomGammaCurve curve;
    for (std::size_t i = 0; i < 256; ++i) {
        // The largest product is 255 * 200 = 51000, so the cast to 16 bits loses nothing.
        curve.red[i] = static_cast<std::uint16_t>(i * 200);
        curve.green[i] = static_cast<std::uint16_t>(i < 128 ? i * 200 : i * 100);
        curve.blue[i] = static_cast<std::uint16_t>(i < 128 ? i * 200 : 65535);
    }
    const std::string text = FormatCustomGammaText(curve);
    EXPECT_EQ(text.substr(0, 6), "0\n200\n") << "one value where the three agree";
    const auto back = ParseCustomGammaText(text);
    const auto* parsed = std::get_if<TCustomGammaCurve>(&back);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->red, curve.red);
    EXPECT_EQ(parsed->green, curve.green);
    EXPECT_EQ(parsed->blue, curve.blue);
}

}  // namespace
}  // namespace kav::cfg
