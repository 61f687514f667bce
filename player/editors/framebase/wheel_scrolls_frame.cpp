#include "player/editors/framebase/wheel_scrolls_frame.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QObject>
#include <QWheelEvent>
#include <QWidget>

namespace kav::editors::framebase {

namespace {

// The scroll area that holds `box`, if any.
QAbstractScrollArea* ScrollAreaOf(const QWidget* box) {
    for (QWidget* up = box->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) return area;
    return nullptr;
}

// Hands the wheel of a box without focus to the scroll area that holds it.
class WheelGuard : public QObject {
  public:
    explicit WheelGuard(QObject* parent) : QObject(parent) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        const auto* box = qobject_cast<QWidget*>(watched);
        if (!box || box->hasFocus()) return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (QAbstractScrollArea* area = ScrollAreaOf(box)) {
            QWidget* viewport = area->viewport();
            QWheelEvent handed(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                               wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                               wheel->phase(), wheel->inverted(), wheel->source());
            QApplication::sendEvent(viewport, &handed);
            return true;
        }
        event->ignore();  // offered to the box's parents
        return true;
    }
};

void Guard(QWidget* box, WheelGuard* guard) {
    // The wheel alone does not give a box the focus (and with it the wheel).
    if (box->focusPolicy() == Qt::WheelFocus) box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(guard);
}

}  // namespace

void LeaveWheelToScrolling(QWidget* root) {
    auto* guard = new WheelGuard(root);  // owned by root
    for (QComboBox* combo : root->findChildren<QComboBox*>())
        Guard(combo, guard);
    for (QAbstractSpinBox* spin : root->findChildren<QAbstractSpinBox*>())
        Guard(spin, guard);
}

}  // namespace kav::editors::framebase
