#include "player/editors/elementframe/element_frame_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace kav::editors::elementframe {
namespace {

// A language switch gives every remembered text its catalog entry again, and leaves texts it does
// not know (numbers, font names) and the combos' selections alone.
TEST(RetranslateKeys, RestoresRememberedTextsOnly) {
    QWidget root;
    QLabel* caption = Caption(&root, "Font Name");
    auto* box = Keyed(new QCheckBox(&root), "Static text");
    auto* plain = new QLabel(QStringLiteral("12"), &root);
    QComboBox* combo = KeyedCombo(&root, "combo", {"Less than", "Greater than", ""});
    combo->addItem(QStringLiteral("extra"));
    combo->setCurrentIndex(1);
    auto* menu = new QMenu(&root);
    QAction* item = Keyed(menu->addAction(QString()), "quality");
    EXPECT_EQ(combo->itemText(2), QString());
    int changes = 0;
    QObject::connect(combo, &QComboBox::currentIndexChanged, [&changes] { ++changes; });

    for (QWidget* w : std::initializer_list<QWidget*>{caption, box, plain})
        w->setProperty("text", QStringLiteral("stale"));
    combo->setItemText(0, QStringLiteral("stale"));
    item->setText(QStringLiteral("stale"));
    RetranslateKeys(&root);
    EXPECT_EQ(caption->text(), "Font Name");
    EXPECT_EQ(box->text(), "Static text");
    EXPECT_EQ(plain->text(), "stale");
    EXPECT_EQ(combo->itemText(0), "Less than");
    EXPECT_EQ(combo->itemText(3), "extra");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(item->text(), "quality");
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace kav::editors::elementframe
