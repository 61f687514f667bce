#include "common/datetimebox/date_time_box.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>

namespace kav::common {

namespace {

// Watches the box's line edit; owned by the box. The press has placed the caret, and with it the
// box's current part, by the time the button is released.
class PartPicker : public QObject {
  public:
    explicit PartPicker(QDateTimeEdit* box) : QObject(box), box_(box) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* line = qobject_cast<QLineEdit*>(watched);
        if (mouse->button() != Qt::LeftButton || !line || line->hasSelectedText()) return false;
        if (box_->currentSection() != QDateTimeEdit::NoSection)
            box_->setSelectedSection(box_->currentSection());
        return false;
    }

  private:
    QDateTimeEdit* box_;  // the parent; GUI thread
};

}  // namespace

void TakeTypedDigits(QDateTimeEdit* box) {
    if (auto* line = box->findChild<QLineEdit*>()) line->installEventFilter(new PartPicker(box));
}

}  // namespace kav::common
