/* The boundary header must stay usable from C: this file only has to compile. */
#include "config/api/include/tunora.h"

/* Every callback position takes a plain C function. */
static int32_t LinkUse(int32_t phase, int32_t flag, int32_t mode, const char16_t* adapter, int32_t length) {
    (void)flag;
    (void)mode;
    return adapter != 0 && length > 0 ? phase : 0;
}

static void ConnectState(int32_t state) {
    (void)state;
}

TUNORA_EXPORT void TunoraHeaderCheck_Callbacks(TunoraLinkUseCallback* linkUse,
                                               TunoraConnectStateCallback* connect) {
    *linkUse = &LinkUse;
    *connect = &ConnectState;
}
