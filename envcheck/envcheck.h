#ifndef KAV_ENVCHECK_ENVCHECK_H
#define KAV_ENVCHECK_ENVCHECK_H
/*
 * The boundary of the environment check library libenvironment.so, which the player loads from its
 * "lib" folder and binds by name.
 *
 * showenviform shows the modal environment test dialog and returns when the operator closes it.
 * - application: the host's application object; unused on this platform, where the host and the
 *   library share the one Qt application of the process (the library makes its own for the call when
 *   the host has none).
 * - languageId: 1 English, 2 simplified Chinese, 3 traditional Chinese, 4 Korean, 5 Japanese,
 *   6 French, 7 Russian, 8 Thai, 9 Arabic, 10 German, 11 Spanish, 12 Portuguese, 13 Vietnamese; any
 *   other id follows the LANG setting, then the system's language.
 * - left, top: screen position of the dialog (the host centres the 446 x 411 window on its own).
 * - ownerWindow: the host's window handle; unused (the dialog has no owner).
 * Call it on the host's user thread. A call while the dialog is open does nothing. No error leaves it.
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ENVCHECK_EXPORT __attribute__((visibility("default")))

ENVCHECK_EXPORT void showenviform(void* application, int32_t languageId, int32_t left, int32_t top,
                                  uintptr_t ownerWindow);

typedef void (*ShowEnviFormFunction)(void* application, int32_t languageId, int32_t left, int32_t top,
                                     uintptr_t ownerWindow);

#ifdef __cplusplus
}
#endif

#endif
