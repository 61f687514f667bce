/*
 * Looks up translations and fills the device word into translated formats by plain text
 * replacement, not printf formatting.
 */
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"

#include "platform/win/gettext.h"

namespace kav::vp {

std::string Tr(const char* text) {
    return win::_(text);
}

std::string TrFormat(const char* format, const char* word) {
    std::string text = win::_(format);
    const std::string inserted = win::_(word);
    // Searching resumes behind the inserted word, so a word that itself contains "%s" cannot cause
    // an endless loop.
    for (std::size_t at = text.find("%s"); at != std::string::npos;
         at = text.find("%s", at + inserted.size())) {
        text.replace(at, 2, inserted);
    }
    return text;
}

}  // namespace kav::vp
