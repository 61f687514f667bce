// The presentation library's C entry points. They run on the thread of the host's GUI, where its
// windows live; one presentation is open at a time.
#include <QApplication>
#include <QRect>
#include <QThread>
#include <cstdint>
#include <memory>

#include "helperlibs/sildor/presentation_show.h"

namespace {

// Made on the first call, on the GUI thread; freed by Shutdown.
std::unique_ptr<kav::sildor::PresentationShow>& Show() {
    static std::unique_ptr<kav::sildor::PresentationShow> show;
    return show;
}

bool OnGuiThread() {
    return QApplication::instance() != nullptr &&
           QThread::currentThread() == QApplication::instance()->thread();
}

}  // namespace

#define KAV_EXPORT extern "C" __attribute__((visibility("default")))

// Shows the presentation `file` (UTF-8 path) over the desktop rectangle left, top, width x height.
// The number of pages, or 0 when it cannot be shown.
KAV_EXPORT std::int32_t OpenPPT(const char* file, std::int32_t left, std::int32_t top, std::int32_t width,
                                std::int32_t height) {
    if (file == nullptr || !OnGuiThread()) return 0;
    if (!Show()) Show() = std::make_unique<kav::sildor::PresentationShow>();
    return Show()->Open(file, QRect(left, top, width, height), kav::sildor::FindConverter());
}

KAV_EXPORT std::int32_t ClosePPT() {
    if (!OnGuiThread() || !Show()) return 0;
    Show()->Close();
    return 1;
}

// The page shown afterwards (from 1), or 0 when no presentation is open.
KAV_EXPORT std::int32_t Prevsilder() {
    return OnGuiThread() && Show() ? Show()->Previous() : 0;
}

KAV_EXPORT std::int32_t Nextsilder() {
    return OnGuiThread() && Show() ? Show()->Next() : 0;
}

KAV_EXPORT std::int32_t gotosilder(std::int32_t page) {
    return OnGuiThread() && Show() ? Show()->GoTo(page) : 0;
}

// Closes the presentation and frees the library's windows; called before the host unloads it.
KAV_EXPORT void Shutdown() {
    if (OnGuiThread()) Show().reset();
}
