#pragma once
// The program-wide list of active displays and its totals. Play windows are placed relative to these
// entries, so their order is the order the system enumerates the displays in.
#include <cstdint>
#include <string>
#include <vector>

class QWindow;

namespace kav::foundation {

// One active display.
struct tscreenpor {
    int32_t dmx = 0;  // x of the display's origin (low 16 bits of its position, sign-extended)
    int32_t dmy = 0;  // always 0
    int32_t dmWidth = 0;
    int32_t dmHeight = 0;
    int32_t dmFrequency = 0;
    bool dmPrimary = false;
    std::string dmdevicename;
};

// A display device as the system reports it, listed or not.
struct DisplayDevice {
    std::string name;
    bool attachedToDesktop = true;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
    bool primary = false;
};

struct DisplayTotals {
    int32_t count = 0;
    int32_t minX = 0;  // never above 0
    int32_t minY = 0;  // always 0
    int32_t totalWidth = 0;
    int32_t maxHeight = 0;
};

struct DisplayList {
    std::vector<tscreenpor> entries;
    DisplayTotals totals;
};

// Builds the list from the devices in their order: devices attached to the desktop with a non-zero
// refresh rate are listed; then the totals are taken.
DisplayList BuildDisplayList(const std::vector<DisplayDevice>& devices);

// The displays Qt reports, in its order.
std::vector<DisplayDevice> QtDisplayDevices();

// Rebuilds the program-wide list from `devices` and returns the number of displays.
int EnumActiveDisplays(const std::vector<DisplayDevice>& devices);
// Rebuilds the program-wide list from the displays Qt reports.
int EnumActiveDisplays();
// A copy of the program-wide list.
DisplayList ActiveDisplays();

// Moves `window` to (x, y) of display `index` with the given size, shows and repaints it. Does nothing
// for a null window or an index outside the list.
void MoveWindowToMonitor(QWindow* window, int index, int x, int y, int width, int height);

}  // namespace kav::foundation
