// The screen-region picker library's C entry point.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <cstdint>

#include "helperlibs/mirvan/region_picker.h"

#define KAV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The Windows language id of Simplified Chinese, as the host passes it.
constexpr std::int32_t kChineseLanguageId = 2052;

}  // namespace

// Lets the operator mark a rectangle of the desktop. `rect` holds four 32-bit values x, y, width,
// height: read as the starting rectangle and overwritten with the chosen one (left as it was when the
// operator cancels). Runs modally on the host's GUI thread; `owner` is not needed on this platform.
KAV_EXPORT void showcapform(std::int32_t languageId, std::uintptr_t /*owner*/, std::int32_t* rect) {
    if (rect == nullptr || QApplication::instance() == nullptr ||
        QThread::currentThread() != QApplication::instance()->thread()) {
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    kav::mirvan::RegionPicker picker(screen->virtualGeometry(), QRect(rect[0], rect[1], rect[2], rect[3]),
                                     languageId == kChineseLanguageId);
    if (picker.exec() != QDialog::Accepted) return;
    const QRect chosen = picker.chosen();
    rect[0] = chosen.x();
    rect[1] = chosen.y();
    rect[2] = chosen.width();
    rect[3] = chosen.height();
}
