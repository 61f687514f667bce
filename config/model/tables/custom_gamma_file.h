#pragma once
// A custom gamma curve as a technician keeps it in a file: plain text, 256 lines, one for each input
// level 0..255 in order. A line holds one decimal value (the same for red, green and blue) or three
// decimal values "r,g,b"; each value is an output level 0..65535. Spaces around values, CR LF line
// ends and empty lines after the last are allowed; anything else refuses the whole file.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "config/model/common/records.h"

namespace kav::cfg {

inline constexpr std::size_t kCustomGammaLines = 256;
// Larger files are refused unread: 256 lines of three five-digit values with spaces fit easily.
inline constexpr std::size_t kCustomGammaFileLimit = 64 * 1024;

struct TCustomGammaCurve {
    TGAM_TABLE red{};
    TGAM_TABLE green{};
    TGAM_TABLE blue{};
};

enum class TCustomGammaFault {
    NotANumber,    // a value is not a decimal whole number
    OutOfRange,    // a value lies outside 0..65535
    ValueCount,    // a line holds neither one nor three values
    TooFewLines,   // fewer than 256 lines
    TooManyLines,  // more than 256 lines that are not empty
    TooLarge,      // the file is larger than kCustomGammaFileLimit
    Unreadable,    // the file could not be read
};

struct TCustomGammaError {
    TCustomGammaFault fault = TCustomGammaFault::NotANumber;
    std::size_t line = 0;  // 1-based line of the fault; 0 when it concerns the whole file
};

using TCustomGammaResult = std::variant<TCustomGammaCurve, TCustomGammaError>;

// The curve of a file's text.
TCustomGammaResult ParseCustomGammaText(std::string_view text);
// The text of a curve: one line per level, "r,g,b", or one value where the three agree; LF ends.
std::string FormatCustomGammaText(const TCustomGammaCurve& curve);

}  // namespace kav::cfg
