/*
 * Translates the command layer's texts, filling the placeholder only after the lookup, whose key
 * still contains "%s".
 */
#include "config/videoproc/util/command_texts.h"

#include "platform/win/gettext.h"

namespace kav::vp::vptext {

std::string Format(const char* format, std::string_view word) {
    std::string text = win::_(format);
    const auto at = text.find("%s");
    // A translation lacking "%s" comes back unchanged, without the word.
    if (at != std::string::npos) text.replace(at, 2, word);
    return text;
}

std::string Text(const char* text) {
    return win::_(text);
}

}  // namespace kav::vp::vptext
