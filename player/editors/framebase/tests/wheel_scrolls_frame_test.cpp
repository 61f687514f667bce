#include "player/editors/framebase/wheel_scrolls_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

namespace kav::editors::framebase {
namespace {

// A frame taller than its scroll area, with a combo and a spin box half way down below a name box
// that has the focus.
struct TallFrame {
    QScrollArea scroll;
    QWidget* body = new QWidget;
    QLineEdit* name = new QLineEdit(body);
    QComboBox* combo = new QComboBox(body);
    QSpinBox* spin = new QSpinBox(body);

    TallFrame() {
        auto* layout = new QVBoxLayout(body);
        layout->addWidget(name);
        layout->addSpacing(600);
        combo->addItems({"one", "two", "three"});
        combo->setCurrentIndex(1);
        spin->setRange(0, 100);
        spin->setValue(50);
        layout->addWidget(combo);
        layout->addWidget(spin);
        layout->addSpacing(600);
        scroll.setWidgetResizable(true);
        scroll.setWidget(body);
        scroll.resize(300, 200);
    }
};

// One notch of the wheel, turned towards the operator, over the middle of `widget`.
void TurnWheel(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

struct BoxCase {
    const char* name;
    std::function<QWidget*(TallFrame&)> box;
    std::function<int(TallFrame&)> value;
};

const BoxCase kBoxes[] = {
    {"combo", [](TallFrame& f) -> QWidget* { return f.combo; },
     [](TallFrame& f) { return f.combo->currentIndex(); }},
    {"spin box", [](TallFrame& f) -> QWidget* { return f.spin; },
     [](TallFrame& f) { return f.spin->value(); }},
};

// Scrolling a frame with the wheel changed whichever box came under the pointer (a sensor's unit, a
// weather area's stay time) without the operator noticing; the frame scrolls and the box keeps its
// value.
TEST(LeaveWheelToScrolling, WheelOverAnUnfocusedBoxScrollsTheFrame) {
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(c.name);
        TallFrame frame;
        LeaveWheelToScrolling(frame.body);
        frame.scroll.show();
        frame.scroll.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame.scroll));
        frame.name->setFocus();
        const int before = c.value(frame);
        const int top = frame.scroll.verticalScrollBar()->value();

        TurnWheel(c.box(frame));
        EXPECT_EQ(c.value(frame), before);
        EXPECT_GT(frame.scroll.verticalScrollBar()->value(), top);
        EXPECT_FALSE(c.box(frame)->hasFocus());
    }
}

// A box the operator has clicked or tabbed into takes the wheel as before.
TEST(LeaveWheelToScrolling, FocusedBoxTakesTheWheel) {
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(c.name);
        TallFrame frame;
        LeaveWheelToScrolling(frame.body);
        frame.scroll.show();
        frame.scroll.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame.scroll));
        c.box(frame)->setFocus();
        ASSERT_TRUE(c.box(frame)->hasFocus());
        const int before = c.value(frame);

        TurnWheel(c.box(frame));
        EXPECT_NE(c.value(frame), before);
    }
}

}  // namespace
}  // namespace kav::editors::framebase
