/*
 * Checks the border popup in two layers: CellBorderPopup, which computes the button grid and its
 * place on the screen as plain numbers, and tFrm_Cellborder, the window that shows the states as
 * tool buttons. The form tests stand in for the table editor with a message window bound to
 * WM_GRID_BORDER and read what a click sends. The form deletes itself after closing, so it is made
 * with new and watched through a QPointer.
 */
#include "player/editors/celltable/border/cell_border_form.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "player/editors/celltable/grid_messages.h"

namespace kav::editors::celltable {
namespace {

TEST(CellBorderPopup, GeometryAndPlacement) {
    std::array<int32_t, kBorderButtonCount> states{};
    std::array<QString, kBorderButtonCount> hints;
    CellBorderPopup popup(0, states, hints);
    const auto buttons = popup.CreateButtons(2, 5);
    EXPECT_EQ(popup.ClientSize(), QSize(123, 54));
    // With 5 columns, index 7 is row 1, column 2: two steps of 23 right and one of 22 down from
    // the margin of 4.
    EXPECT_EQ(buttons[7].rect, QRect(4 + 23 * 2, 4 + 22, 22, 23));
    const QSize screen(1024, 768);
    const QSize client = popup.ClientSize();
    // Below the button, or above it near the screen's bottom, or pulled left at its right edge.
    EXPECT_EQ(CellBorderPopup::PopupAt(QRect(100, 100, 23, 22), client, screen), QPoint(100, 122));
    // 730 + 22 + 54 is 806, past 768, so the popup goes above.
    EXPECT_EQ(CellBorderPopup::PopupAt(QRect(100, 730, 23, 22), client, screen), QPoint(100, 730 - 54));
    EXPECT_EQ(CellBorderPopup::PopupAt(QRect(1000, 100, 23, 22), client, screen), QPoint(1023 - 123, 122));
    // 800 fits neither below nor above, and y stops at 0 instead of 10 - 800.
    EXPECT_EQ(CellBorderPopup::PopupAt(QRect(0, 10, 23, 22), QSize(123, 800), screen), QPoint(0, 0));
}

TEST(CellBorderForm, ShowsTheStatesAndAClickSendsAndCloses) {
    kav::win::MessageWindow editor;
    // Start values that the expected message cannot produce, so the checks fail if the handler is
    // not run.
    uint32_t wParam = 99;
    int32_t button = -1;
    editor.Bind(WM_GRID_BORDER, [&](kav::win::WParam w, kav::win::LParam l) {
        wParam = static_cast<uint32_t>(w);
        button = static_cast<int32_t>(l);
        return 0;
    });
    std::array<int32_t, kBorderButtonCount> states{};
    states[2] = 1;  // "Cell Top Border" down
    std::array<QString, kBorderButtonCount> hints;
    hints[2] = "Cell Top Border";
    QWidget anchor;
    anchor.resize(23, 22);
    anchor.show();
    QPointer<tFrm_Cellborder> form = new tFrm_Cellborder(editor.handle(), states, hints);
    form->PopupAtControl(&anchor);
    ASSERT_EQ(form->CellButtons.size(), 10u);
    EXPECT_TRUE(form->CellButtons[2]->isChecked());
    EXPECT_FALSE(form->CellButtons[3]->isChecked());
    EXPECT_EQ(form->CellButtons[2]->toolTip(), "Cell Top Border");
    EXPECT_EQ(form->size(), QSize(123, 54));
    QTest::mouseClick(form->CellButtons[2], Qt::LeftButton);
    EXPECT_EQ(wParam, 1u);  // now up
    EXPECT_EQ(button, 2);
    // No event loop runs here, so the deferred deletion has to be delivered by hand before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST(CellBorderForm, EscapeClosesWithoutSending) {
    kav::win::MessageWindow editor;
    int sent = 0;
    editor.Bind(WM_GRID_BORDER, [&](kav::win::WParam, kav::win::LParam) {
        ++sent;
        return 0;
    });
    std::array<int32_t, kBorderButtonCount> states{};
    std::array<QString, kBorderButtonCount> hints;
    QPointer<tFrm_Cellborder> form = new tFrm_Cellborder(editor.handle(), states, hints);
    form->show();
    QTest::keyClick(form, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(sent, 0);
}

}  // namespace
}  // namespace kav::editors::celltable
