#ifndef KAV_CONFIG_MODEL_COMMON_HOST_CALLBACK_TYPES_H
#define KAV_CONFIG_MODEL_COMMON_HOST_CALLBACK_TYPES_H
/*
 * The procedures through which the configuration library calls back into the host program, as plain C
 * types: the library's boundary header hands them to the host, and the model calls the host through
 * them. Usable from C.
 *
 * Host callbacks, in the positions of InitResource's parameters.
 *
 * 1. Link use: the library asks the host to stop (phase 0) or resume (phase 1) its own use of the
 *    gigabit adapter. `flag` is passed through as the caller gives it; `mode` is a
 *    TunoraTransportMode; `adapter` holds `adapterLength` UTF-16 characters of the adapter
 *    identifier (not zero-terminated; valid only during the call). The library ignores the result.
 * 2, 3. Not used by this system; always null.
 * 4. Connect state: 1 when sending devices were found, 0 when none were or the link failed to open.
 * 5. Frame rate: the sending card's DVI frame value.
 *
 * They may be called on any thread of the library (its communication worker or the caller's).
 */
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

/* Size in characters of the text buffers the host hands over. */
enum { TUNORA_TEXT_BUFFER_SIZE = 4096 };

typedef int32_t (*TunoraLinkUseCallback)(int32_t phase, int32_t flag, int32_t mode, const char16_t* adapter,
                                         int32_t adapterLength);
typedef void (*TunoraUnusedCallback)(void);
typedef void (*TunoraConnectStateCallback)(int32_t state);
typedef void (*TunoraFrameRateCallback)(int32_t rate);

#endif /* KAV_CONFIG_MODEL_COMMON_HOST_CALLBACK_TYPES_H */
