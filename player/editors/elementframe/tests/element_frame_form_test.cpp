#include "player/editors/elementframe/element_frame_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <memory>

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

// A combo laid out at its own width (the clock frame's time difference beside its hour box) measured
// its items once, when first shown: after a switch to a language with longer items it kept the old
// width and cut them ("Adianta" for "Adiantado", "Sớm hơ" for "Sớm hơn"). It takes the new width.
TEST(RetranslateKeys, ComboTakesTheWidthOfItsNewItems) {
    QWidget root;
    auto* row = new QHBoxLayout(&root);
    QComboBox* combo = KeyedCombo(&root, "combo", {"Positive", "Negative"});
    row->addWidget(combo);
    row->addStretch(1);
    for (int i = 0; i < combo->count(); ++i)
        combo->setItemText(i, QStringLiteral("x"));  // as a language with short items showed them
    root.resize(800, 40);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    const int narrow = combo->width();

    RetranslateKeys(&root);
    QComboBox* fresh = KeyedCombo(nullptr, "fresh", {"Positive", "Negative"});
    const std::unique_ptr<QComboBox> owned(fresh);
    EXPECT_EQ(combo->sizeHint().width(), fresh->sizeHint().width());
    root.layout()->activate();
    EXPECT_GT(combo->width(), narrow);
    EXPECT_GE(combo->width(), fresh->sizeHint().width());
}

}  // namespace
}  // namespace kav::editors::elementframe
