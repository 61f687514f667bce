// The octet row as a widget: typed keys move between the octets; and the settings page base.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "config/videoproc/ui/widgets/octet_row_edit.h"
#include "config/videoproc/ui/widgets/qiv_page_widget.h"

namespace kav::vp {
namespace {

// Drives the row with real key events. The window must be active first, because the focus checks
// and the FocusOut commits depend on the application having a focus widget.
TEST(OctetRowEditForm, TypingMovesOnAndCommits) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* row = new OctetRowEdit(OctetRowKind::IPv4, "edt_IPAddress_", &window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(row);
    layout->addWidget(other);
    std::vector<std::pair<bool, bool>> commits;
    row->onCommit = [&](bool onExit, bool inside) { commits.emplace_back(onExit, inside); };
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    row->FocusOctet(0, true);
    // The third digit fills the octet and moves the focus on, so the next keys are sent to octet
    // index 1.
    QTest::keyClicks(row->Octet(0), "255");
    EXPECT_TRUE(row->Octet(1)->hasFocus());
    // "256" is out of range: it turns into "255" and the focus stays for a correction.
    QTest::keyClicks(row->Octet(1), "256");
    EXPECT_EQ(row->Octet(1)->text(), "255");
    EXPECT_TRUE(row->Octet(1)->hasFocus());
    // setText() does not raise textEdited, so the row's handler does not run and the focus stays
    // here.
    row->Octet(1)->setText("10");
    row->Octet(1)->setCursorPosition(2);
    QTest::keyClick(row->Octet(1), Qt::Key_Period);
    EXPECT_EQ(row->Octet(1)->text(), "10");
    EXPECT_TRUE(row->Octet(2)->hasFocus());
    // The letter is discarded before it reaches the edit, so only "7" goes in.
    QTest::keyClicks(row->Octet(2), "a7");
    EXPECT_EQ(row->Octet(2)->text(), "7");
    // Home puts the caret at 0, where Backspace steps back an octet instead of deleting; the "7"
    // survives.
    QTest::keyClick(row->Octet(2), Qt::Key_Home);
    QTest::keyClick(row->Octet(2), Qt::Key_Backspace);
    EXPECT_TRUE(row->Octet(1)->hasFocus());
    EXPECT_EQ(row->Octet(1)->cursorPosition(), 2);
    EXPECT_EQ(row->Octet(2)->text(), "7");
    // FocusOut commits are queued with a zero timer, so the event loop must run before they can be
    // checked.
    QTest::qWait(20);
    // Moving between the octets commits with the focus still inside the row.
    for (const auto& [onExit, inside] : commits) {
        EXPECT_TRUE(onExit);
        EXPECT_TRUE(inside);
    }

    commits.clear();
    QTest::keyClick(row->Octet(1), Qt::Key_Return);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], std::make_pair(false, true));
    other->setFocus();
    QTest::qWait(20);
    ASSERT_EQ(commits.size(), 2u);
    EXPECT_EQ(commits[1], std::make_pair(true, false));
    // The last octet is still empty, yet both commits were reported: the widget passes them on
    // without checking the texts.
    EXPECT_EQ(row->Texts(), (std::vector<std::string>{"255", "10", "7", ""}));
}

// A page whose one row is wider than the settings pane, as long translated captions make it.
class WideRowPage : public TQIVPageWidget {
  public:
    WideRowPage() {
        auto* row = new QHBoxLayout(Body());
        row->addWidget(new QLabel(QStringLiteral("A caption as long as a translation makes it"), Body()));
        row->addWidget(new QLineEdit(Body()));
    }
    void Translate() override {}
    void Sync() override {}
};

TEST(QIVPageWidgetForm, ARowWiderThanThePaneScrollsSideways) {
    WideRowPage page;
    // Narrower than the label and the edit need side by side, so the body cannot shrink to fit and
    // has to scroll.
    page.resize(160, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QApplication::processEvents();
    auto* scroll = page.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible()) << "the row's end can be reached";
    // A maximum above 0 means that part of the body lies outside the view and can be scrolled to.
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace kav::vp
