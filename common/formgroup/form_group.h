#pragma once
// A group of a settings form, built row by row: in a form group each row is a caption beside its field
// (or a field across the row), in a grid group each row is a list of cells in columns. The long forms
// build each of their groups as the list of its rows, the captions made in one place (a form that
// retranslates its captions makes them through its own caption maker).
#include <QString>
#include <QWidget>

#include <concepts>
#include <functional>
#include <initializer_list>

class QFormLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLayout;

namespace kav::formgroup {

// Makes the label of a caption, given as an English catalog key, as a child of `owner`.
using CaptionMaker = std::function<QLabel*(const char* key, QWidget* owner)>;
// The default: a label with the translated text (an empty key: an empty label).
QLabel* TranslatedCaption(const char* key, QWidget* owner);

// One cell of a grid row: a widget, a layout or a caption (a catalog key), over `span` columns; an
// empty cell leaves its column free.
struct Cell {
    Cell() = default;
    Cell(QWidget* w, int columns = 1) : widget(w), span(columns) {}
    Cell(QLayout* l, int columns = 1) : layout(l), span(columns) {}
    Cell(const char* key, int columns = 1) : caption(key), span(columns) {}

    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    const char* caption = nullptr;
    int span = 1;
};

// The rows of one group, laid out on the widget given (a group box or a plain widget, which then owns
// the layout). Borrowed widgets: the owner's (UI thread).
class FormGroup {
  public:
    // Caption-and-field rows.
    static FormGroup Form(QWidget* owner, CaptionMaker caption = TranslatedCaption);
    // Rows of cells in columns.
    static FormGroup Grid(QWidget* owner, CaptionMaker caption = TranslatedCaption);
    // Caption-and-field rows in a layout the caller places; the captions are children of `owner`.
    static FormGroup OnLayout(QFormLayout* form, QWidget* owner, CaptionMaker caption = TranslatedCaption);
    // A titled box added to `into`'s layout, with caption-and-field rows.
    static FormGroup FormBox(QWidget* parent, QLayout* into, const QString& title,
                             CaptionMaker caption = TranslatedCaption);

    // The widget the rows are laid out on.
    QWidget* owner() const { return owner_; }
    // Its group box, when it is one.
    QGroupBox* box() const;

    // A form row: the caption's label beside `field` (the label's buddy; an empty caption: no label);
    // returns the field.
    template <std::derived_from<QWidget> Field>
    Field* Row(const char* caption, Field* field) {
        AddRow(caption, static_cast<QWidget*>(field));
        return field;
    }
    // A form row: the caption's label beside `fields`.
    void Row(const char* caption, QLayout* fields);
    // A form row led by a widget of its own (a switch, a label made by the caller) beside the field.
    void Row(QWidget* lead, QWidget* field);
    void Row(QWidget* lead, QLayout* fields);
    // A form row across the whole width; returns the field.
    template <std::derived_from<QWidget> Field>
    Field* Across(Field* field) {
        AddAcross(static_cast<QWidget*>(field));
        return field;
    }

    // The next grid row, its cells left to right from the first column.
    void Cells(std::initializer_list<Cell> cells);

    // The caption's label, made the way this group makes its captions (for a caller's own layouts).
    QLabel* Caption(const char* key) const;

  private:
    FormGroup(QWidget* owner, QFormLayout* form, QGridLayout* grid, CaptionMaker caption)
        : owner_(owner), form_(form), grid_(grid), caption_(std::move(caption)) {}
    void AddRow(const char* caption, QWidget* field);
    void AddAcross(QWidget* field);

    QWidget* owner_;
    QFormLayout* form_;  // null in a grid group
    QGridLayout* grid_;  // null in a form group
    CaptionMaker caption_;
    int nextRow_ = 0;
};

}  // namespace kav::formgroup
