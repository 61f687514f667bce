/*
 * Runs the cycle of a settings page: showing it translates, syncs and starts a timer that calls
 * Sync() again until the page is hidden. Derived pages supply Translate() and Sync(), and set the
 * filling flag while they write their controls.
 */
#include "config/videoproc/ui/widgets/qiv_page_widget.h"

#include <QComboBox>
#include <QTimer>
#include <utility>

#include "config/videoproc/ui/widgets/scrolling_body.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"

namespace kav::vp {

namespace {

// How often a shown page looks at the console's state.
constexpr int kSyncMs = 250;

}  // namespace

TQIVPageWidget::TQIVPageWidget(QWidget* parent) : QWidget(parent), sync_(new QTimer(this)) {
    body_ = ScrollingBody(this);
    sync_->setInterval(kSyncMs);
    connect(sync_, &QTimer::timeout, this, [this] { Sync(); });
}

TRzSpinEditEx* TQIVPageWidget::MakeValueEdit(const char* name, std::function<void(int)> left) {
    auto* edit = new TRzSpinEditEx(body_);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(0, 0xFFFF);
    edit->setKeyboardTracking(false);
    connect(edit, &QSpinBox::editingFinished, this, [this, edit, left = std::move(left)] {
        // The flag is read when the edit is left, not when it is made, so writes by the page
        // itself do not reach the presenter.
        if (!filling_) left(edit->value());
    });
    return edit;
}

void TQIVPageWidget::FillList(QComboBox& list, const std::vector<std::string>& items) {
    bool same = list.count() == static_cast<int>(items.size());
    for (int i = 0; same && i < list.count(); ++i)
        same = list.itemText(i) == QString::fromStdString(items[static_cast<std::size_t>(i)]);
    // Rebuilding an equal list on every sync would lose the user's choice, since clear() drops the
    // current item.
    if (same) return;
    list.clear();
    for (const std::string& item : items)
        list.addItem(QString::fromStdString(item));
}

void TQIVPageWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Translate();
    Sync();
    sync_->start();
}

void TQIVPageWidget::hideEvent(QHideEvent* event) {
    sync_->stop();
    QWidget::hideEvent(event);
}

}  // namespace kav::vp
