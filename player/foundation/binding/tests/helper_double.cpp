// A stand-in helper library with every entry point the player binds from the helper libraries.
#include "config/api/include/tunora.h"

extern "C" {
// The bodies are empty because the load chain tests look only at the addresses found for these
// names. C linkage keeps each name unmangled, so a lookup by plain text such as createtestwindow
// finds it in the built library.
TUNORA_EXPORT void Capture_start() {}
TUNORA_EXPORT void Capture_end() {}
TUNORA_EXPORT void Capture_start_init() {}
TUNORA_EXPORT void Capture_start_stream() {}
TUNORA_EXPORT void Capture_start_reset() {}
TUNORA_EXPORT void createtestwindow() {}
TUNORA_EXPORT void freetestwindow() {}
TUNORA_EXPORT void showlinemode() {}
TUNORA_EXPORT void showcolormode() {}
TUNORA_EXPORT void showcolorspeed() {}
TUNORA_EXPORT void showGradientmode() {}
TUNORA_EXPORT void OpenPPT() {}
TUNORA_EXPORT void ClosePPT() {}
TUNORA_EXPORT void Prevsilder() {}
TUNORA_EXPORT void Nextsilder() {}
TUNORA_EXPORT void gotosilder() {}
TUNORA_EXPORT void Shutdown() {}
TUNORA_EXPORT void showenviform() {}
TUNORA_EXPORT void showcapform() {}
}
