#include "common/menubutton/menu_button.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <optional>

namespace kav::common {
namespace {

// The columns (first, last) where two pictures of the same size differ; empty when they do not.
std::optional<std::pair<int, int>> DifferingColumns(const QImage& a, const QImage& b) {
    std::optional<std::pair<int, int>> columns;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            if (!columns) columns = std::pair(x, x);
            columns->first = std::min(columns->first, x);
            columns->second = std::max(columns->second, x);
        }
    }
    return columns;
}

QImage Picture(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The caption and the menu arrow are found by what each adds to the picture: the arrow is what a menu
// adds to an empty button, the caption what the text adds to a button with a menu. Both must be there,
// apart, the arrow at the end of the line (right, or left when mirrored), and the caption whole.
TEST(MenuButton, CaptionStaysClearOfTheArrowInEitherDirection) {
    const struct {
        const char* caption;
        Qt::LayoutDirection direction;
    } cases[] = {
        {"Configuration", Qt::LeftToRight},
        {"配置", Qt::LeftToRight},
        {"التهيئة", Qt::RightToLeft},
        {"Save/Open parameters file", Qt::RightToLeft},
        {"حفظ/فتح ملف المعلمات", Qt::LeftToRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QMenu menu;
        menu.addAction("item");
        MenuButton button;
        button.setLayoutDirection(c.direction);
        button.setText(QString::fromUtf8(c.caption));
        button.setMenu(&menu);
        button.resize(button.sizeHint());
        const QImage full = Picture(button);
        button.setText(QString());
        const QImage arrowOnly = Picture(button);
        button.setMenu(nullptr);
        const QImage bare = Picture(button);

        const auto arrow = DifferingColumns(arrowOnly, bare);
        const auto caption = DifferingColumns(full, arrowOnly);
        ASSERT_TRUE(arrow.has_value());
        ASSERT_TRUE(caption.has_value());
        if (c.direction == Qt::LeftToRight) {
            EXPECT_LT(caption->second, arrow->first);
            EXPECT_GT(arrow->first, button.width() / 2);
        } else {
            EXPECT_LT(arrow->second, caption->first);
            EXPECT_LT(arrow->second, button.width() / 2);
        }
        const int textWidth = button.fontMetrics().horizontalAdvance(QString::fromUtf8(c.caption));
        EXPECT_GE(caption->second - caption->first + 1, textWidth - 2) << "the caption is cut";
    }
}

// Without a menu it is a plain tool button; as a split button the style makes the arrow's room itself.
TEST(MenuButton, WidensOnlyForACornerArrow) {
    QMenu menu;
    menu.addAction("item");
    MenuButton button;
    QToolButton plain;
    for (QToolButton* b : {static_cast<QToolButton*>(&button), &plain})
        b->setText("Configuration");
    EXPECT_EQ(button.sizeHint(), plain.sizeHint());
    button.setMenu(&menu);
    plain.setMenu(&menu);
    plain.setPopupMode(QToolButton::InstantPopup);
    EXPECT_GT(button.sizeHint().width(), plain.sizeHint().width());
    EXPECT_EQ(button.sizeHint().height(), plain.sizeHint().height());
    button.setPopupMode(QToolButton::MenuButtonPopup);
    plain.setPopupMode(QToolButton::MenuButtonPopup);
    EXPECT_EQ(button.sizeHint(), plain.sizeHint());
}

}  // namespace
}  // namespace kav::common
