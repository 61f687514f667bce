#include "platform/win/detailed_text.h"

#include "platform/win/gettext.h"

namespace kav::win {

std::string FillDetails(std::string text, const std::vector<std::string>& details) {
    // One pass from left to right: a translation may put the marks in another order, and a detail
    // that itself holds "%2" is not filled in again.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t number = static_cast<std::size_t>(text[i + 1] - '0');
            if (number <= details.size()) {
                out += details[number - 1];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string DetailedText::Shown() const {
    return FillDetails(_(key), details);
}

std::string DetailedText::English() const {
    return FillDetails(key, details);
}

}  // namespace kav::win
