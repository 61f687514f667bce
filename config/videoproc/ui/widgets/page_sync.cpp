/*
 * An event filter on the page starts a repeating timer on Show and stops it on Hide; both events
 * still reach the page.
 */
#include "config/videoproc/ui/widgets/page_sync.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kav::vp {
namespace {

constexpr int kSyncMs = 250;

}  // namespace

TQIVPageSync::TQIVPageSync(QWidget* page, std::function<void()> sync)
    : QObject(page), sync_(std::move(sync)) {
    timer_ = new QTimer(this);
    timer_->setInterval(kSyncMs);
    connect(timer_, &QTimer::timeout, this, [this] { sync_(); });
    page->installEventFilter(this);
}

bool TQIVPageSync::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        // Called directly as well, or the page would show old values until the first timeout.
        sync_();
        timer_->start();
    } else if (event->type() == QEvent::Hide) {
        timer_->stop();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kav::vp
