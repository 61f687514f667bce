/*
 * Turns custom gamma text into a curve of three colour tables and back. ParseCustomGammaText cuts
 * the text into lines and each line at its commas, and passes the pieces to Level; the first fault
 * found ends the parse, so a caller gets a complete curve or an error. FormatCustomGammaText
 * writes text that the parser turns into the same curve again.
 */
#include "config/model/tables/custom_gamma_file.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace kav::cfg {
namespace {

constexpr std::size_t kColours = 3;

// '\r' counts as blank because Lines cuts at '\n' alone, which leaves the '\r' of a CR LF end on
// the line.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The views point into `text`, which must outlive them. Blank lines are dropped at the end only;
// one between other lines stays, so line numbers remain right, and Level later refuses it as
// NotANumber.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    while (!lines.empty() && Trim(lines.back()).empty())
        lines.pop_back();
    return lines;
}

// One value of a line; the fault when it is not a level.
std::variant<std::uint16_t, TCustomGammaFault> Level(std::string_view piece) {
    piece = Trim(piece);
    std::uint64_t value = 0;
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    // from_chars reads past all digits even when the number is too large, so stopping early means
    // a stray character: "12x" and "-1" end here, while "70000" goes on to the range test.
    if (piece.empty() || ptr != end) return TCustomGammaFault::NotANumber;
    if (ec == std::errc::result_out_of_range || value > std::numeric_limits<std::uint16_t>::max())
        return TCustomGammaFault::OutOfRange;
    if (ec != std::errc()) return TCustomGammaFault::NotANumber;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

TCustomGammaResult ParseCustomGammaText(std::string_view text) {
    if (text.size() > kCustomGammaFileLimit) return TCustomGammaError{TCustomGammaFault::TooLarge, 0};
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.size() > kCustomGammaLines)
        return TCustomGammaError{TCustomGammaFault::TooManyLines, kCustomGammaLines + 1};
    TCustomGammaCurve curve;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view rest = lines[i];
        std::vector<std::string_view> pieces;
        while (true) {
            const auto comma = rest.find(',');
            pieces.push_back(rest.substr(0, comma));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        if (pieces.size() != 1 && pieces.size() != kColours)
            return TCustomGammaError{TCustomGammaFault::ValueCount, i + 1};
        std::uint16_t levels[kColours] = {};
        for (std::size_t c = 0; c < kColours; ++c) {
            // A single piece serves all three colours: "500" gives the levels 500, 500, 500.
            const auto level = Level(pieces[pieces.size() == 1 ? 0 : c]);
            if (const auto* fault = std::get_if<TCustomGammaFault>(&level))
                return TCustomGammaError{*fault, i + 1};
            levels[c] = std::get<std::uint16_t>(level);
        }
        curve.red[i] = levels[0];
        curve.green[i] = levels[1];
        curve.blue[i] = levels[2];
    }
    if (lines.size() < kCustomGammaLines)
        return TCustomGammaError{TCustomGammaFault::TooFewLines, lines.size() + 1};
    return curve;
}

std::string FormatCustomGammaText(const TCustomGammaCurve& curve) {
    std::string text;
    for (std::size_t i = 0; i < kCustomGammaLines; ++i) {
        const auto r = curve.red[i];
        const auto g = curve.green[i];
        const auto b = curve.blue[i];
        if (r == g && g == b) {
            text += std::to_string(r);
        } else {
            text += std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b);
        }
        text += '\n';
    }
    return text;
}

}  // namespace kav::cfg
