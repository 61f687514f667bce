// The library's one export.
#include "envcheck/envcheck.h"

#include "envcheck/dialog/show_envi_form.h"

extern "C" ENVCHECK_EXPORT void showenviform(void* /*application*/, int32_t languageId, int32_t left,
                                             int32_t top, uintptr_t /*ownerWindow*/) {
    try {
        kav::envcheck::ShowEnviForm(languageId, left, top);
    } catch (...) {
        // Nothing reaches the host: the checks report their failures as row values.
    }
}
