/*
 * Keeps one overlay window on each display and ends the program at a click. FormCreate reads the
 * display modes, lets the layout place them side by side and makes a window for each;
 * WMDisplayChange repeats the reading later and adds or removes windows at the end of the list. A
 * click travels from the window through PostCloseOverlays and the event loop to WMCloseOverlays.
 * The gclose flag, set there, stops later display changes and repeated clicks. A backdrop source
 * has to be set before FormCreate for the first windows to use it.
 */
#include "mousepos/mouse_overlays.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "common/x11grab/compositor.h"
#include "common/x11grab/x11_screen_grabber.h"
#include "mousepos/overlay_window.h"

namespace kav::mousepos {

std::vector<DisplayMode> SystemDisplayModes() {
    QList<QScreen*> screens = QGuiApplication::screens();
    // The layout sums widths in list order, so the list must run from left to right whatever order
    // Qt reports.
    std::stable_sort(screens.begin(), screens.end(), [](const QScreen* a, const QScreen* b) {
        const QRect ga = a->geometry();
        const QRect gb = b->geometry();
        return ga.x() != gb.x() ? ga.x() < gb.x() : ga.y() < gb.y();
    });
    std::vector<DisplayMode> modes;
    for (const QScreen* screen : screens)
        modes.push_back({screen->geometry().width(), screen->geometry().height()});
    return modes;
}

BackdropSource SystemBackdrops() {
    // An empty source makes CreateOverlay skip the backdrop, which leaves the window see-through.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
    if (kav::common::X11CompositorRunning()) return {};
    std::shared_ptr<kav::common::X11ScreenGrabber> grabber = kav::common::X11ScreenGrabber::Open();
    if (!grabber) return {};
    // The lambda shares ownership of the grabber, which stays open as long as a copy of the source
    // exists.
    return [grabber](const QRect& desktopRect) {
        QImage picture(desktopRect.size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        // Only the part that lies on the X screen can be read; the rest stays black.
        const QRect part = desktopRect & QRect(0, 0, grabber->screenWidth(), grabber->screenHeight());
        if (part.isEmpty()) return picture;
        QImage read(part.size(), QImage::Format_RGB32);  // B G R A in memory, as the grabber gives
        const auto bytes = static_cast<std::size_t>(read.sizeInBytes());
        // The grabber is given no row length, so the rows must follow each other without padding.
        // A failed grab returns the all-black picture.
        if (read.bytesPerLine() != part.width() * 4 ||
            !grabber->Grab({part.x(), part.y(), part.width(), part.height()}, {read.bits(), bytes}))
            return picture;
        QPainter painter(&picture);
        // Puts the part back at its place in the rectangle: with a left edge of -100 the readable
        // part starts at 0 and is drawn at x = 100.
        painter.drawImage(part.topLeft() - desktopRect.topLeft(), read);
        return picture;
    };
}

MouseOverlays::MouseOverlays(ModesSource modes, std::function<void()> onClosed)
    : modes_(std::move(modes)), onClosed_(std::move(onClosed)) {
    if (!onClosed_) onClosed_ = [] { QCoreApplication::quit(); };
}

// Defined here because the header only declares OverlayWindow, and unique_ptr needs the full type
// to delete it.
MouseOverlays::~MouseOverlays() = default;

OverlayWindow* MouseOverlays::Overlay(int index) const {
    return index >= 0 && index < OverlayCount() ? frmshowdesktop[static_cast<size_t>(index)].get() : nullptr;
}

// The layout must hold this index and the vector must already have its slot.
void MouseOverlays::CreateOverlay(int index) {
    const DisplayRecord& d = layout_.displays()[static_cast<size_t>(index)];
    auto overlay = std::make_unique<OverlayWindow>(layout_, [this] { PostCloseOverlays(); });
    overlay->setGeometry(d.dmx, d.dmy, d.dmWidth, d.dmHeight);
    // Taken before show(), or the overlay itself could be in the picture.
    if (backdrops_) overlay->SetBackdrop(backdrops_(QRect(d.dmx, d.dmy, d.dmWidth, d.dmHeight)));
    overlay->show();
    overlay->raise();
    overlay->FormMouseLeave();  // drawn without the crosshair
    frmshowdesktop[static_cast<size_t>(index)] = std::move(overlay);
}

void MouseOverlays::FormCreate() {
    gclose = false;
    const auto modes = modes_();
    layout_.SetDisplays(modes);
    frmshowdesktop.resize(static_cast<size_t>(layout_.count()));
    for (int i = 0; i < layout_.count(); ++i)
        CreateOverlay(i);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Queued: the screen list is up to date once the signal's own handling is over.
        QObject::connect(
            app, &QGuiApplication::screenAdded, &context_, [this] { WMDisplayChange(); },
            Qt::QueuedConnection);
        QObject::connect(
            app, &QGuiApplication::screenRemoved, &context_, [this] { WMDisplayChange(); },
            Qt::QueuedConnection);
    }
}

void MouseOverlays::WMDisplayChange() {
    if (gclose) return;
    const auto modes = modes_();
    const int before = OverlayCount();
    layout_.SetDisplays(modes);
    const int now = layout_.count();
    if (now == before) return;
    if (now < before) {
        // Goes from the last window down, so that pop_back removes the one just closed: from 3
        // displays to 1, indexes 2 and then 1 go.
        for (int i = before - 1; i >= now; --i) {
            frmshowdesktop[static_cast<size_t>(i)]->close();
            frmshowdesktop.pop_back();
        }
        return;
    }
    frmshowdesktop.resize(static_cast<size_t>(now));
    for (int i = before; i < now; ++i)
        CreateOverlay(i);
}

void MouseOverlays::PostCloseOverlays() {
    // A click arrives inside the overlay's own event handler; closing at once would delete the
    // window while that handler still runs.
    QMetaObject::invokeMethod(
        &context_, [this] { WMCloseOverlays(); }, Qt::QueuedConnection);
}

void MouseOverlays::WMCloseOverlays() {
    if (gclose) return;
    gclose = true;
    while (!frmshowdesktop.empty()) {
        frmshowdesktop.back()->close();
        frmshowdesktop.pop_back();
    }
    onClosed_();
}

}  // namespace kav::mousepos
