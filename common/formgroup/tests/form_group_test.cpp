// The rows a group is built from land where the form shows them: captions beside their fields with the
// field as buddy, grid cells in their columns with their spans, an empty cell leaving its column free.
#include "common/formgroup/form_group.h"

#include <gtest/gtest.h>

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace kav::formgroup {
namespace {

QLabel* LabelAt(QFormLayout* form, int row) {
    QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
    return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

QWidget* FieldAt(QFormLayout* form, int row) {
    QLayoutItem* item = form->itemAt(row, QFormLayout::FieldRole);
    return item ? item->widget() : nullptr;
}

TEST(FormGroupTest, FormRowsPutEachCaptionBesideItsFieldInOrder) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    // Declared before the group because its caption maker holds this vector by reference and
    // writes to it whenever a row needs a label.
    std::vector<std::string> made;
    FormGroup group =
        FormGroup::FormBox(&page, layout, "Play mode", [&made](const char* key, QWidget* owner) {
            made.emplace_back(key);
            return new QLabel(QString::fromUtf8(key), owner);
        });
    ASSERT_NE(group.box(), nullptr);
    EXPECT_EQ(group.box()->title(), "Play mode");
    EXPECT_EQ(layout->indexOf(group.box()), 0);

    auto* time = group.Row("Play time", new QSpinBox(group.owner()));
    // The caller makes this label, so the row goes through the overload led by a widget and the
    // caption maker is not asked.
    auto* lead = new QLabel("lead", group.owner());
    auto* name = new QLineEdit(group.owner());
    group.Row(lead, name);
    auto* across = group.Across(new QLineEdit(group.owner()));
    auto* bare = group.Row("", new QLineEdit(group.owner()));

    auto* form = qobject_cast<QFormLayout*>(group.box()->layout());
    ASSERT_NE(form, nullptr);
    // The checks below dereference items of these rows, so a wrong count has to end the test here.
    ASSERT_EQ(form->rowCount(), 4);
    ASSERT_NE(LabelAt(form, 0), nullptr);
    EXPECT_EQ(LabelAt(form, 0)->text(), "Play time");
    EXPECT_EQ(LabelAt(form, 0)->buddy(), time);
    EXPECT_EQ(FieldAt(form, 0), time);
    EXPECT_EQ(LabelAt(form, 1), lead);
    EXPECT_EQ(FieldAt(form, 1), name);
    // A widget across the whole row is held under the spanning role, not as a label and a field.
    EXPECT_EQ(form->itemAt(2, QFormLayout::SpanningRole)->widget(), across);
    EXPECT_EQ(form->itemAt(3, QFormLayout::LabelRole), nullptr) << "an empty caption makes no label";
    EXPECT_EQ(FieldAt(form, 3), bare);
    // Four rows, but one key: the led row, the row across and the empty caption never reach the
    // caption maker.
    EXPECT_EQ(made, (std::vector<std::string>{"Play time"}));
}

TEST(FormGroupTest, GridRowsPutTheirCellsInColumnsWithTheirSpans) {
    QWidget page;
    FormGroup group = FormGroup::Grid(&page);
    // The page is a plain widget, so the group has rows and an owner but no box.
    EXPECT_EQ(group.box(), nullptr);
    auto* wide = new QLineEdit(&page);
    auto* value = new QLineEdit(&page);
    auto* unit = new QLabel("C", &page);
    auto* last = new QLineEdit(&page);
    // The inner braces form one cell of span 3, which covers columns 0 to 2.
    group.Cells({{wide, 3}});
    group.Cells({"Inside", value, unit});
    // Each default cell still advances by its span of 1, so two of them put `last` in column 2.
    group.Cells({Cell(), Cell(), last});

    auto* grid = qobject_cast<QGridLayout*>(page.layout());
    ASSERT_NE(grid, nullptr);
    auto at = [grid](int row, int column) {
        // A spanning item is found at every column it covers, and a free position gives null, so
        // both must be handled here.
        QLayoutItem* item = grid->itemAtPosition(row, column);
        return item ? item->widget() : nullptr;
    };
    EXPECT_EQ(at(0, 0), wide);
    EXPECT_EQ(at(0, 2), wide) << "spans three columns";
    auto* caption = qobject_cast<QLabel*>(at(1, 0));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Inside");
    EXPECT_EQ(at(1, 1), value);
    EXPECT_EQ(at(1, 2), unit);
    EXPECT_EQ(at(2, 0), nullptr);
    EXPECT_EQ(at(2, 1), nullptr);
    EXPECT_EQ(at(2, 2), last);
}

}  // namespace
}  // namespace kav::formgroup
