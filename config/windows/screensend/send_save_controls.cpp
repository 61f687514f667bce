#include "config/windows/screensend/send_save_controls.h"

#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// Scrolls the nearest scroll box that holds `widget` vertically until the widget is inside its
// viewport, with a layout margin below (or above) it where the page has the room.
void ScrollIntoView(QWidget* widget) {
    QScrollArea* area = nullptr;
    std::vector<QWidget*> between;  // from the widget's parent up to the box's own widget
    for (QWidget* each = widget->parentWidget(); each != nullptr; each = each->parentWidget()) {
        area = qobject_cast<QScrollArea*>(each);
        if (area != nullptr) break;
        between.push_back(each);
    }
    if (area == nullptr || area->widget() == nullptr || !area->widget()->isAncestorOf(widget)) return;
    // The new text may have changed the line's height and so the page's: the layouts from the line up
    // are settled now and the box sizes its widget anew, so that the line's place is where it is
    // drawn. Left to the event loop, this takes a round for each level.
    for (QWidget* each : between) {
        if (QLayout* layout = each->layout()) layout->activate();
    }
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(area, &request);

    const int top = widget->mapTo(area->widget(), QPoint(0, 0)).y();
    const int bottom = top + widget->height();
    const int shownTop = -area->widget()->y();
    const int shownHeight = area->viewport()->height();
    const int margin = widget->style()->pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, widget);
    QScrollBar* bar = area->verticalScrollBar();
    if (bottom - top >= shownHeight) {
        bar->setValue(top);  // a report taller than the box shows from its first line
    } else if (bottom > shownTop + shownHeight) {
        bar->setValue(bottom + margin - shownHeight);
    } else if (top < shownTop) {
        bar->setValue(top - margin);
    }
}

}  // namespace

QLabel* MakeBoldLabel(QWidget* page) {
    auto* label = new QLabel(page);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QHBoxLayout* MakeSendSaveControls(QWidget* page, QPushButton*& send, QPushButton*& save, QLabel*& status,
                                  std::function<void(bool save)> onSend) {
    send = new QPushButton(QString::fromStdString(win::_("Send")), page);
    save = new QPushButton(QString::fromStdString(win::_("Save")), page);
    status = new QLabel(page);
    // A long report wraps instead of widening the page past the window.
    status->setWordWrap(true);
    status->setMinimumHeight(status->fontMetrics().lineSpacing());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(send);
    buttons->addWidget(save);
    QObject::connect(send, &QPushButton::clicked, page, [onSend] { onSend(false); });
    QObject::connect(save, &QPushButton::clicked, page, [onSend = std::move(onSend)] { onSend(true); });
    return buttons;
}

void ShowStatusLine(QLabel* status, const QString& text) {
    status->setText(text);
    if (!text.isEmpty() && status->isVisible()) ScrollIntoView(status);
}

}  // namespace kav::cfgwin
