#ifndef KAV_CONFIG_API_TUNORA_H
#define KAV_CONFIG_API_TUNORA_H
/*
 * The boundary of the configuration library libtunora.so: every export and every host callback.
 * The library implements these functions; the player binds them by name at run time.
 *
 * Conventions shared by every export:
 * - Exports never let an exception out; results are 32-bit integers (see TunoraResult).
 * - The library never allocates memory for the caller and never keeps a caller pointer after the
 *   call returns, the callbacks given to InitResource excepted.
 * - Text out: the caller passes its own buffer, the buffer's capacity in characters and the address
 *   of an integer. The library copies the characters without a terminating zero and stores their
 *   number. A text that does not fit is not copied at all: the length becomes 0 and the export
 *   answers TUNORA_REFUSED. Adapter identifiers are 16-bit characters (UTF-16); numbers, readings
 *   and brightness lists are 8-bit characters (UTF-8).
 * - Text in: a zero-terminated UTF-8 string of fewer than TUNORA_TEXT_BUFFER_SIZE bytes.
 * - A null pointer where the export writes or reads a value, or a negative capacity, is refused
 *   with TUNORA_REFUSED before anything changes.
 * - Every export may be called from any thread; the library serialises them. Every export but
 *   SyncApp needs InitResource first: before it they answer TUNORA_REFUSED and change nothing.
 * - Window handles are the host's window handle values (kav::win::WindowHandle).
 * - Serial ports are named by their device paths ("/dev/ttyUSB0").
 */
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

/* The host callbacks (InitResource's parameters) and the size of the host's text buffers. */
#include "config/model/common/host_callback_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Exported from the library even when it is built with hidden visibility. */
#define TUNORA_EXPORT __attribute__((visibility("default")))

/* Results shared by the exports; each export lists the ones it can return. */
enum TunoraResult {
    TUNORA_DONE = 0,
    TUNORA_BUSY = 1,             /* another transfer holds the link; nothing was done */
    TUNORA_OPEN_FAILED = 2,      /* the link cannot be opened */
    TUNORA_NOT_FOUND = 3,        /* a search found nothing */
    TUNORA_SEND_ERROR = 4,       /* the operation failed */
    TUNORA_DECLINED_GIGABIT = 5, /* Send_SearchController: gigabit card found, switch declined */
    TUNORA_DECLINED_SEND_CARD = 7,
    TUNORA_DECLINED_VIDEO_PROCESSOR = 8,
    TUNORA_NOT_SUPPORTED = 251, /* the controllers do not support the operation */
    TUNORA_ONLY_PC = 252,       /* the operation is the PC's own in this mode */
    TUNORA_EXISTS = 253,        /* the timer entry exists already */
    TUNORA_REFUSED = 254        /* argument out of range, exception, or the user declined */
};

/* Transport modes of the sending device (GetTxcInfo, the link-use callback). */
enum TunoraTransportMode {
    TUNORA_MODE_SEND_CARD = 0,
    TUNORA_MODE_NETWORK_ADAPTER = 1,
    TUNORA_MODE_VIDEO_PROCESSOR = 2
};

/* Start-up and windows. */
TUNORA_EXPORT void SyncApp(uintptr_t applicationWindow);
TUNORA_EXPORT void InitResource(TunoraLinkUseCallback linkUse, TunoraUnusedCallback unused2,
                                TunoraUnusedCallback unused3, TunoraConnectStateCallback connectState,
                                TunoraFrameRateCallback frameRate);
TUNORA_EXPORT void Led_Config(int32_t languageId);
TUNORA_EXPORT void QIV_Control(int32_t languageId, int32_t txToQiv);
TUNORA_EXPORT void Led_MFCMonitor(uintptr_t parentWindow, uintptr_t parentForm, int32_t languageId);
TUNORA_EXPORT void CloseMFCMonitor(void);
TUNORA_EXPORT void CloseAllForm(void);

/* Search and information. */
TUNORA_EXPORT int32_t Send_SearchController(char* reserved, int32_t ignored, int32_t* mode, int32_t* vsm);
TUNORA_EXPORT int32_t Send_Txc_SearchController(int32_t force, int32_t* vsm);
TUNORA_EXPORT int32_t Send_Nic_SearchController(int32_t force);
/* `mode` receives the TunoraTransportMode. Mode 1 (network adapter): the adapter identifier goes into
 * `adapter`; the serial port text is untouched. Modes 0 and 2: the serial port's device path
 * ("/dev/ttyUSB0") goes into `serialPort`; the adapter text is untouched. TUNORA_DONE, or
 * TUNORA_REFUSED for a null pointer or a text that does not fit. */
TUNORA_EXPORT int32_t GetTxcInfo(int32_t* mode, char* serialPort, int32_t serialPortCapacity,
                                 int32_t* serialPortLength, char16_t* adapter, int32_t adapterCapacity,
                                 int32_t* adapterLength);
TUNORA_EXPORT int32_t GetScreen_Parameters_ModifyStatus(void);
TUNORA_EXPORT int32_t SetScreen_Parameters_Flash(void);
/* The reading's state (1 valid) of sensor 0 or 1. When valid, `celsius` and `fahrenheit` receive the
 * temperature with one decimal; otherwise both lengths are 0. Humidity likewise, in percent. */
TUNORA_EXPORT int32_t Show_Temperature(int32_t sensor, char* celsius, int32_t celsiusCapacity,
                                       int32_t* celsiusLength, char* fahrenheit, int32_t fahrenheitCapacity,
                                       int32_t* fahrenheitLength);
TUNORA_EXPORT int32_t Show_Humidity(int32_t sensor, char* reading, int32_t readingCapacity,
                                    int32_t* readingLength);

/* Screen control. */
TUNORA_EXPORT int32_t Send_SwitchStatus(int32_t on);
TUNORA_EXPORT int32_t Send_ScreenLock(int32_t lock);
TUNORA_EXPORT int32_t Send_Current_BlackStatus(int32_t on);
TUNORA_EXPORT int32_t Send_Current_BrightLevel(int32_t level);
TUNORA_EXPORT int32_t Send_Brightness(void);
TUNORA_EXPORT int32_t Send_CurrentTime(void);
TUNORA_EXPORT int32_t Send_TimerSwitch(int32_t enable);
TUNORA_EXPORT int32_t SetTxcOutputOffset(int32_t x, int32_t y);

/* Brightness settings, saved at once. */
TUNORA_EXPORT int32_t Set_Txc_BrightSetMode(int32_t mode);
TUNORA_EXPORT int32_t Get_Txc_BrightSetMode(void);
TUNORA_EXPORT int32_t Set_BrightMode(int32_t mode);
TUNORA_EXPORT int32_t Get_BrightMode(void);
TUNORA_EXPORT int32_t Set_Manual_BrightLevel(int32_t level);
TUNORA_EXPORT int32_t Get_Manual_BrightLevel(int32_t* level);
TUNORA_EXPORT int32_t Set_Auto_BrightLevels(const char* levels);
TUNORA_EXPORT int32_t Get_Auto_BrightLevels(char* levels, int32_t capacity, int32_t* length);

/* Timer lists, saved at once; indexes start at 0. */
TUNORA_EXPORT int32_t Add_TimerBright(int32_t hour, int32_t minute, int32_t level);
TUNORA_EXPORT int32_t Clear_TimerBright(void);
TUNORA_EXPORT int32_t Get_TimerBright_Count(void);
TUNORA_EXPORT int32_t Get_SelectTimerBright(int32_t index, int32_t* hour, int32_t* minute, int32_t* level);
TUNORA_EXPORT int32_t Add_TimerSwitch(int32_t onHour, int32_t onMinute, int32_t offHour, int32_t offMinute);
TUNORA_EXPORT int32_t Clear_TimerSwitch(void);
TUNORA_EXPORT int32_t Get_TimerSwitch_Count(void);
TUNORA_EXPORT int32_t Get_SelectTimerSwitch(int32_t index, int32_t* onHour, int32_t* onMinute,
                                            int32_t* offHour, int32_t* offMinute);

#ifdef __cplusplus
}
#endif

#endif /* KAV_CONFIG_API_TUNORA_H */
