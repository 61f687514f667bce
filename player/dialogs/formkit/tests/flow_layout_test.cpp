// The tool bars' wrapping row: controls keep their preferred sizes, fill a row left to right (right to
// left when mirrored) and start a new row only where the next one would cross the row's far edge.
#include "player/dialogs/formkit/flow_layout.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <vector>

namespace kav::dialogs {
namespace flow_layout_test {

// A control of a fixed preferred size.
class Block final : public QWidget {
  public:
    Block(int w, int h) : hint_(w, h) {}
    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override { return hint_; }

  private:
    QSize hint_;
};

struct Case {
    int width;        // the room the row is given
    int rows;         // rows the blocks take
    int firstOfRow2;  // index of the block that starts the second row (-1: one row)
};

// Five blocks 100 wide and 20 high, 10 apart, no margins: one row needs 540.
constexpr Case kCases[] = {
    {540, 1, -1}, {600, 1, -1}, {539, 2, 4}, {430, 2, 4}, {429, 2, 3}, {210, 3, 2}, {100, 5, 1}, {60, 5, 1},
};

TEST(FlowLayout, WrapsWhereTheNextControlWouldCrossTheEdge) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.width);
        QWidget bar;
        auto* layout = new FlowLayout(&bar);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        std::vector<Block*> blocks;
        for (int i = 0; i < 5; ++i) {
            blocks.push_back(new Block(100, 20));
            layout->addWidget(blocks.back());
        }
        EXPECT_EQ(layout->sizeHint(), QSize(540, 20));
        EXPECT_EQ(layout->minimumSize(), QSize(100, 20));
        EXPECT_EQ(layout->heightForWidth(c.width), c.rows * 20 + (c.rows - 1) * 10);

        layout->setGeometry(QRect(0, 0, c.width, layout->heightForWidth(c.width)));
        int row = 0;
        for (int i = 0; i < 5; ++i) {
            const QRect at = blocks[static_cast<size_t>(i)]->geometry();
            if (i > 0 && at.y() > blocks[static_cast<size_t>(i) - 1]->geometry().y()) {
                ++row;
                if (row == 1) {
                    EXPECT_EQ(i, c.firstOfRow2);
                }
                EXPECT_EQ(at.x(), 0) << "a new row starts at the left edge";
            } else if (i > 0) {
                EXPECT_EQ(at.x(), blocks[static_cast<size_t>(i) - 1]->geometry().right() + 11);
            }
            EXPECT_EQ(at.y(), row * 30);
            EXPECT_EQ(at.height(), 20);
            EXPECT_EQ(at.width(), std::min(100, c.width));
        }
        EXPECT_EQ(row + 1, c.rows);
    }
}

TEST(FlowLayout, HiddenControlsTakeNoRoomAndMarginsSurroundTheRows) {
    QWidget bar;
    auto* layout = new FlowLayout(&bar);
    layout->setContentsMargins(2, 3, 4, 5);
    layout->setSpacing(6);
    auto* shown = new Block(50, 10);
    auto* hidden = new Block(500, 40);
    auto* last = new Block(30, 12);
    layout->addWidget(shown);
    layout->addWidget(hidden);
    layout->addWidget(last);
    hidden->hide();
    EXPECT_EQ(layout->sizeHint(), QSize(2 + 50 + 6 + 30 + 4, 3 + 12 + 5));
    EXPECT_EQ(layout->minimumSize(), QSize(2 + 50 + 4, 3 + 12 + 5));
    layout->setGeometry(QRect(0, 0, 92, 20));
    EXPECT_EQ(shown->geometry(), QRect(2, 3, 50, 10));
    EXPECT_EQ(last->geometry(), QRect(58, 3, 30, 12));
    EXPECT_EQ(layout->heightForWidth(91), 3 + 10 + 6 + 12 + 5);
}

// Mirrored (Arabic): the first control at the right edge, each next one to its left, a new row again
// from the right; the margins change sides with the rows.
TEST(FlowLayout, RowsRunFromTheRightInARightToLeftLayout) {
    QWidget bar;
    bar.setLayoutDirection(Qt::RightToLeft);
    auto* layout = new FlowLayout(&bar);
    layout->setContentsMargins(2, 0, 7, 0);
    layout->setSpacing(10);
    std::vector<Block*> blocks;
    for (int i = 0; i < 5; ++i) {
        blocks.push_back(new Block(100, 20));
        layout->addWidget(blocks.back());
    }
    layout->setGeometry(QRect(0, 0, 439, 50));  // four blocks a row
    const QRect expected[] = {
        {337, 0, 100, 20}, {227, 0, 100, 20}, {117, 0, 100, 20}, {7, 0, 100, 20}, {337, 30, 100, 20}};
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i]->geometry(), expected[i]) << i;
}

}  // namespace flow_layout_test
}  // namespace kav::dialogs
