/*
 * Turns the screens Qt reports into a filtered list with totals, and keeps one such list for the
 * whole program behind a mutex. EnumActiveDisplays replaces that list and ActiveDisplays hands out
 * copies of it. MoveWindowToMonitor reads only the stored list, so an enumeration must have run
 * before it can place a window.
 */
#include "player/foundation/displays/display_list.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kav::foundation {
namespace {

struct ProgramDisplays {
    std::mutex mutex;
    DisplayList list;
};

// Created on first use, so no static initialisation order matters.
ProgramDisplays& Program() {
    static ProgramDisplays displays;
    return displays;
}

}  // namespace

DisplayList BuildDisplayList(const std::vector<DisplayDevice>& devices) {
    DisplayList list;
    for (const auto& device : devices) {
        if (!device.attachedToDesktop || device.refreshRate == 0) continue;
        tscreenpor entry;
        // Keeps the low 16 bits and reads them as signed: -1920 becomes 0xF880 and then -1920
        // again, while 65636 (0x10064) becomes 100.
        entry.dmx = static_cast<int16_t>(static_cast<uint16_t>(device.x & 0xFFFF));
        entry.dmy = 0;
        entry.dmWidth = device.width;
        entry.dmHeight = device.height;
        entry.dmFrequency = device.refreshRate;
        entry.dmPrimary = device.primary;
        entry.dmdevicename = device.name;
        list.entries.push_back(std::move(entry));
    }
    auto& t = list.totals;
    t.count = static_cast<int32_t>(list.entries.size());
    for (const auto& e : list.entries) {
        // minX starts at 0, so displays that all lie right of the origin leave it at 0.
        t.minX = std::min(t.minX, e.dmx);
        t.totalWidth += e.dmWidth;
        t.maxHeight = std::max(t.maxHeight, e.dmHeight);
    }
    return list;
}

std::vector<DisplayDevice> QtDisplayDevices() {
    std::vector<DisplayDevice> devices;
    // Without an application object there are no screens to ask for, and the result is empty.
    if (QGuiApplication::instance() == nullptr) return devices;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        DisplayDevice d;
        d.name = screen->name().toStdString();
        d.x = g.x();
        d.y = g.y();
        d.width = g.width();
        d.height = g.height();
        // Virtual and offscreen screens report no rate; they still show what is drawn on them.
        d.refreshRate = std::max(1, static_cast<int>(std::lround(screen->refreshRate())));
        d.primary = screen == primary;
        devices.push_back(std::move(d));
    }
    return devices;
}

int EnumActiveDisplays(const std::vector<DisplayDevice>& devices) {
    auto list = BuildDisplayList(devices);
    auto& program = Program();
    // The new list is built before the lock is taken, so the mutex covers only the swap and the
    // count.
    std::lock_guard lock(program.mutex);
    program.list = std::move(list);
    return program.list.totals.count;
}

int EnumActiveDisplays() {
    return EnumActiveDisplays(QtDisplayDevices());
}

DisplayList ActiveDisplays() {
    auto& program = Program();
    std::lock_guard lock(program.mutex);
    return program.list;
}

void MoveWindowToMonitor(QWindow* window, int index, int x, int y, int width, int height) {
    if (window == nullptr) return;
    // Working on a copy means the mutex is already released when the Qt calls below run, and
    // `display` stays valid if the list is rebuilt meanwhile.
    auto list = ActiveDisplays();
    if (index < 0 || index >= static_cast<int>(list.entries.size())) return;
    const auto& display = list.entries[static_cast<size_t>(index)];
    window->setGeometry(x + display.dmx, y + display.dmy, width, height);
    window->show();
    window->requestUpdate();
}

}  // namespace kav::foundation
