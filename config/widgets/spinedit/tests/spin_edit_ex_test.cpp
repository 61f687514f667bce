// The shared spin edit as a widget: "-", cut and paste by keys, the context menu and the middle
// button are refused; copying works.
#include "config/widgets/spinedit/spin_edit_ex.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <map>

namespace kav::cfgui {
namespace {

TEST(SpinEditExForm, MinusCutAndPasteAreRefused) {
    QWidget window;
    auto* spin = new TRzSpinEditEx(&window);
    spin->setRange(-100, 65535);
    spin->setValue(5008);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    spin->setFocus();
    auto* edit = spin->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);

    edit->setCursorPosition(0);
    QTest::keyClick(spin, Qt::Key_Minus);
    EXPECT_EQ(spin->text(), "5008");

    edit->selectAll();
    QTest::keySequence(spin, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "5008");  // copying works
    QTest::keySequence(spin, QKeySequence::Cut);
    EXPECT_EQ(spin->text(), "5008");

    QApplication::clipboard()->setText("1234");
    edit->selectAll();
    QTest::keySequence(spin, QKeySequence::Paste);
    EXPECT_EQ(spin->text(), "5008");
    EXPECT_EQ(spin->value(), 5008);
}

// The menu the spin edit opens on a right click: cut and paste there are off, copy is not.
TEST(SpinEditExForm, ContextMenuOffersCopyButNeitherCutNorPaste) {
    QWidget window;
    auto* spin = new TRzSpinEditEx(&window);
    spin->setRange(1024, 65535);
    spin->setValue(5008);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spin->findChild<QLineEdit*>()->selectAll();
    QApplication::clipboard()->setText("1234");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4), spin->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(spin, &event);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    // The entries by their captions, the shortcut after a tab left out.
    std::map<QString, bool> enabled;
    for (QAction* action : menu->actions())
        enabled[action->text().section(QLatin1Char('\t'), 0, 0)] = action->isEnabled();
    ASSERT_TRUE(enabled.contains("Cu&t"));
    ASSERT_TRUE(enabled.contains("&Paste"));
    ASSERT_TRUE(enabled.contains("&Copy"));
    EXPECT_FALSE(enabled.at("Cu&t"));
    EXPECT_FALSE(enabled.at("&Paste"));
    EXPECT_TRUE(enabled.at("&Copy"));
    menu->close();
    EXPECT_EQ(spin->value(), 5008);
}

TEST(SpinEditExForm, MiddleButtonDoesNotPasteTheSelection) {
    QWidget window;
    auto* spin = new TRzSpinEditEx(&window);
    spin->setRange(0, 65535);
    spin->setValue(77);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::clipboard()->setText("12", QClipboard::Selection);
    QApplication::clipboard()->setText("12");
    auto* edit = spin->findChild<QLineEdit*>();
    QTest::mouseClick(edit, Qt::MiddleButton, {}, QPoint(2, edit->height() / 2));
    EXPECT_EQ(spin->text(), "77");
}

}  // namespace
}  // namespace kav::cfgui
