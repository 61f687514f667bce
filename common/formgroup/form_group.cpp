/*
 * Builds captioned rows on either a form layout or a grid. The factories Form, Grid, OnLayout and
 * FormBox choose the layout and the owner; the row methods then add to it from top to bottom,
 * getting their labels from the caption maker. AddRow, Row and AddAcross need a group with a form,
 * Cells one made by Grid.
 */
#include "common/formgroup/form_group.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "platform/win/qt_text.h"

namespace kav::formgroup {

QLabel* TranslatedCaption(const char* key, QWidget* owner) {
    // An empty key gives an empty label without a lookup.
    return new QLabel(*key ? kav::win::Tr(key) : QString(), owner);
}

FormGroup FormGroup::Form(QWidget* owner, CaptionMaker caption) {
    // Constructing the layout on the owner also installs it there, so the owner must not have a
    // layout yet.
    return FormGroup(owner, new QFormLayout(owner), nullptr, std::move(caption));
}

FormGroup FormGroup::Grid(QWidget* owner, CaptionMaker caption) {
    return FormGroup(owner, nullptr, new QGridLayout(owner), std::move(caption));
}

FormGroup FormGroup::OnLayout(QFormLayout* form, QWidget* owner, CaptionMaker caption) {
    return FormGroup(owner, form, nullptr, std::move(caption));
}

FormGroup FormGroup::FormBox(QWidget* parent, QLayout* into, const QString& title, CaptionMaker caption) {
    auto* box = new QGroupBox(title, parent);
    into->addWidget(box);
    return Form(box, std::move(caption));
}

// Null when the owner is not a group box, as may be the case for a group not made by FormBox.
QGroupBox* FormGroup::box() const {
    return qobject_cast<QGroupBox*>(owner_);
}

QLabel* FormGroup::Caption(const char* key) const {
    return caption_(key, owner_);
}

void FormGroup::AddRow(const char* caption, QWidget* field) {
    if (!*caption) {
        // No caption: the field in its column with nothing beside it.
        form_->addRow(static_cast<QWidget*>(nullptr), field);
        return;
    }
    QLabel* label = Caption(caption);
    // Lets a shortcut key in the caption move the focus to the field.
    label->setBuddy(field);
    form_->addRow(label, field);
}

void FormGroup::Row(const char* caption, QLayout* fields) {
    form_->addRow(Caption(caption), fields);
}

void FormGroup::Row(QWidget* lead, QWidget* field) {
    form_->addRow(lead, field);
}

void FormGroup::Row(QWidget* lead, QLayout* fields) {
    form_->addRow(lead, fields);
}

void FormGroup::AddAcross(QWidget* field) {
    form_->addRow(field);
}

// Fills one grid row from left to right, each cell starting where the spans before it end: spans
// 1, 2 and 1 start at columns 0, 1 and 3. A cell with no widget, layout or caption adds nothing
// but still takes up its columns, which leaves a gap.
void FormGroup::Cells(std::initializer_list<Cell> cells) {
    int column = 0;
    for (const Cell& cell : cells) {
        if (cell.widget) {
            grid_->addWidget(cell.widget, nextRow_, column, 1, cell.span);
        } else if (cell.layout) {
            grid_->addLayout(cell.layout, nextRow_, column, 1, cell.span);
        } else if (cell.caption) {
            grid_->addWidget(Caption(cell.caption), nextRow_, column, 1, cell.span);
        }
        column += cell.span;
    }
    ++nextRow_;
}

}  // namespace kav::formgroup
