/*
 * Checks the generated text before handing it over, so a failure keeps the caller's text.
 */
#include "player/foundation/shared/guid_string.h"

#include "platform/win/guid.h"

namespace kav::foundation {

void NewGuidString(std::string& text) {
    std::string made = kav::win::NewGuidText();
    if (kav::win::IsGuidText(made)) text = std::move(made);
}

}  // namespace kav::foundation
