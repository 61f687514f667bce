/* The test-pattern library: a borderless test window over the LED screen's desktop rectangle that
 * shows line grids, colours and gradients, and can send every picture as gigabit row packets.
 * Shared by the library and its hosts; plain C. */
#ifndef KAV_PROBIX_H
#define KAV_PROBIX_H

#include <stdint.h>

#if defined(__GNUC__)
#define PROBIX_EXPORT __attribute__((visibility("default")))
#else
#define PROBIX_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Line families of ProbixLineRecord.families. */
enum {
    PROBIX_LINES_BACK_OBLIQUE = 1,
    PROBIX_LINES_OBLIQUE = 2,
    PROBIX_LINES_HORIZONTAL = 4,
    PROBIX_LINES_VERTICAL = 8
};

/* The line grid's parameters: eleven 32-bit little-endian integers, 44 bytes. Colours are
 * 0x00BBGGRR (red in the low byte). */
typedef struct ProbixLineRecord {
    int32_t color1;
    int32_t color2;
    int32_t color3;
    int32_t colorCount; /* 1, 2 or 3 colours in turn; any other value draws black lines */
    int32_t spacing;    /* empty pixels between two lines of a family */
    int32_t lineWidth;  /* enters the line counts only; hosts pass 1 */
    int32_t families;   /* PROBIX_LINES_* bits */
    int32_t backRed;
    int32_t backGreen;
    int32_t backBlue;
    int32_t frameDelay; /* milliseconds before each picture */
} ProbixLineRecord;

/* Opens the test window at (x, y) with the given size and starts its thread. With rawOutput non-zero
 * and an adapter name (zero-terminated UTF-16, a network interface name) every picture is also sent
 * as row packets on that adapter. Returns 1 when the thread started, -1 when it could not. */
PROBIX_EXPORT int32_t createtestwindow(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t rawOutput,
                                       const uint16_t* adapterName);
/* Closes the test window and returns once its thread has ended; at once when there is none. */
PROBIX_EXPORT void freetestwindow(void);
/* Shows the moving line grid of `record` (read at once; the caller keeps the record). Returns 0. */
PROBIX_EXPORT int32_t showlinemode(const ProbixLineRecord* record);
/* Sets the colour mode's delay to speed x 74 ms and returns that product. */
PROBIX_EXPORT int32_t showcolorspeed(int32_t speed);
/* Shows colours: mode 0 ramps the channels whose byte is set (none set: all in turn), mode 1 shows
 * the fixed colour `value` in the channels whose byte is 1. Returns 0. */
PROBIX_EXPORT int32_t showcolormode(int32_t mode, uint8_t value, uint8_t red, uint8_t green, uint8_t blue);
/* Shows a gradient picture: type 0 static blend, 1 noise, 2 custom blend of `kind` (0-5). */
PROBIX_EXPORT void showGradientmode(int32_t type, uint32_t kind);

#ifdef __cplusplus
}
#endif

#endif /* KAV_PROBIX_H */
