#pragma once
// The work of the library's export: make the presenter for this machine and the language, show the
// dialog modally at the given place.
#include <cstdint>

namespace kav::envcheck {

void ShowEnviForm(int32_t languageId, int32_t left, int32_t top);

}  // namespace kav::envcheck
