/*
 * Converts text between UTF-8 strings and the fixed 256-unit UTF-16 fields of the message records.
 */
#include "player/editors/mediadialogs/media_messages.h"

#include <QString>

#include <algorithm>

namespace kav::editors::mediadialogs {

void SetRecText(char16_t (&field)[kMediaUrlTextLength], const std::string& text) {
    const QString units = QString::fromStdString(text);
    qsizetype length = std::min<qsizetype>(units.size(), kMediaUrlTextLength - 1);
    // With 400 units the cut falls at 255; if unit 254 is a high surrogate, its partner would be
    // lost, so the length drops to 254.
    if (length > 0 && length < units.size() && units.at(length - 1).isHighSurrogate()) --length;
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy_n(reinterpret_cast<const char16_t*>(units.utf16()), length, field);
}

std::string RecText(const char16_t (&field)[kMediaUrlTextLength]) {
    const auto end = std::find(std::begin(field), std::end(field), u'\0');
    return QString::fromUtf16(field, end - std::begin(field)).toStdString();
}

}  // namespace kav::editors::mediadialogs
