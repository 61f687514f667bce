/*
 * Lays out the table settings window and ties its controls to editor_, which holds the state.
 * Signals from the controls write into the editor, and the Show functions copy the editor's state
 * back into the controls. While they do so showing_ is set, and slots that this copying could
 * trigger ignore their signal, so a refresh does not change the settings. Run is the entry point:
 * it loads the state, fills the controls and shows the window modally, and done closes the editor
 * session. The custom query dialog is opened through a callback given to the editor.
 */
#include "player/editors/database/table/table_editor_form.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/framebase/play_item_form.h"

namespace kav::editors::database {

using kav::win::N_;

using kav::dialogs::Q;
using kav::editors::framebase::FromBgr;
using kav::editors::framebase::PaintBgr;
using kav::editors::framebase::ToBgr;
using kav::model::Tcloumn_property;
using kav::win::_;

namespace {

// These buttons are independent of one another. The alignment trios behave like radio buttons
// because ShowColumn and ShowTable set all three again after a click.
QToolButton* Toggle(QWidget* parent, QHBoxLayout* row, const char* name, const QString& text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(true);
    row->addWidget(button);
    return button;
}

// The list offers 8 to 30, but the box is editable, so other sizes can be typed. The slots
// therefore get free text, which the editor parses and may refuse.
QComboBox* SizeCombo(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    for (int size = 8; size <= 30; ++size)
        box->addItem(QString::number(size));
    return box;
}

// QSpinBox clamps what it is given. A stored value above max, say a row height of 300 with a max
// of 256, is shown as 256 and stays 300 in the settings until the operator changes the box,
// because showing_ blocks the write-back.
QSpinBox* Spin(QWidget* parent, const char* name, int max) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, max);
    return box;
}

}  // namespace

// The host callbacks capture this, and the members they use are read when the editor calls them,
// not while the host is built. limits is kept as well because OpenCustomSql passes it on to the
// second dialog.
TfrmSelDbEdit::TfrmSelDbEdit(kav::win::Prompter& prompter, QWidget* parent,
                             kav::model::TableConnectionLimits limits)
    : QDialog(parent), prompter_(prompter), limits_(limits), editor_([&] {
          SelDbEditHost host;
          host.tell = [this](const std::string& text) { prompter_.Inform(text, _("Prompt")); };
          host.customSql = [this](CustomSqlRequest& request) { OpenCustomSql(request); };
          host.fontInstalled = [](const std::string& family) {
              return QFontDatabase::hasFamily(QString::fromStdString(family));
          };
          host.translate = [](const std::string& text) { return _(text.c_str()); };
          host.limits = limits;
          return host;
      }()) {
    setObjectName("frmSelDbEdit");
    setWindowTitle(Q(_("Database table settings")));
    auto* layout = new QVBoxLayout(this);

    auto* queryRow = new QHBoxLayout;
    Cmb_tablelist = new QComboBox(this);
    Cmb_tablelist->setObjectName("Cmb_tablelist");
    btn_customsql = new QToolButton(this);
    btn_customsql->setObjectName("btn_customsql");
    btn_customsql->setText(Q(_("Custom sql")));
    // The menu is popped up by the button's click slot and not attached with setMenu, so that slot
    // can first enable or disable Edit for the current query.
    customMenu = new QMenu(btn_customsql);
    actAdd = customMenu->addAction(Q(_("Add")));
    actEdit = customMenu->addAction(Q(_("Edit")));
    queryRow->addWidget(Cmb_tablelist, 1);
    queryRow->addWidget(btn_customsql);
    auto* top = new QFormLayout;
    top->addRow(Q(_("Sql")), queryRow);
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    ListBox_FieldItem = new QListWidget(this);
    ListBox_FieldItem->setObjectName("ListBox_FieldItem");
    listColumn->addWidget(ListBox_FieldItem, 1);
    auto* moves = new QHBoxLayout;
    sbtnMoveUp = new QToolButton(this);
    sbtnMoveUp->setObjectName("sbtnMoveUp");
    sbtnMoveUp->setText(Q(_("上移")));
    sbtnMoveDown = new QToolButton(this);
    sbtnMoveDown->setObjectName("sbtnMoveDown");
    sbtnMoveDown->setText(Q(_("下移")));
    moves->addWidget(sbtnMoveUp);
    moves->addWidget(sbtnMoveDown);
    listColumn->addLayout(moves);
    body->addLayout(listColumn);
    auto* columnForm = new QFormLayout;
    BuildColumnControls(columnForm);
    body->addLayout(columnForm, 1);
    auto* tableForm = new QFormLayout;
    BuildTableControls(tableForm);
    body->addLayout(tableForm, 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button2 = new QPushButton(Q(_("Preview")), this);
    Button2->setObjectName("Button2");
    Button3 = new QPushButton(Q(_("Save")), this);
    Button3->setObjectName("Button3");
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    layout->addLayout(buttons);
    // Comes last because it connects controls that the code above and the two Build functions
    // create.
    ConnectControls();
}

void TfrmSelDbEdit::BuildColumnControls(QFormLayout* form) {
    Edit6 = new QLineEdit(this);
    Edit6->setObjectName("Edit6");
    form->addRow(Q(_("Column Name")), Edit6);
    SpinEdit2 = Spin(this, "SpinEdit2", 1024);
    form->addRow(Q(_("Column Width")), SpinEdit2);
    cmb_textname = new QFontComboBox(this);
    cmb_textname->setObjectName("cmb_textname");
    sbtnTextfontsize = SizeCombo(this, "sbtnTextfontsize");
    auto* font = new QHBoxLayout;
    font->addWidget(cmb_textname, 1);
    font->addWidget(sbtnTextfontsize);
    form->addRow(Q(_("Column Font")), font);
    auto* styles = new QHBoxLayout;
    btnBold = Toggle(this, styles, "btnBold", QStringLiteral("B"));
    btnItalic = Toggle(this, styles, "btnItalic", QStringLiteral("I"));
    btnUnderline = Toggle(this, styles, "btnUnderline", QStringLiteral("U"));
    // The array index is the stored alignment: 0 left, 1 centre, 2 right. ConnectControls writes
    // it and ShowColumn compares against it, so the order must stay.
    Toolbtn_align[0] = Toggle(this, styles, "Toolbtn_left", QStringLiteral("L"));
    Toolbtn_align[1] = Toggle(this, styles, "Toolbtn_center", QStringLiteral("C"));
    Toolbtn_align[2] = Toggle(this, styles, "Toolbtn_right", QStringLiteral("R"));
    form->addRow(styles);
    // Takes the button members by reference and fills them in, so one lambda serves the font and
    // the background row. N_ at the calls marks the label for translation, and _ in here does the
    // lookup.
    auto colourRow = [this, form](const char* label, QPushButton*& odd, const char* oddName,
                                  QPushButton*& even, const char* evenName) {
        auto* row = new QHBoxLayout;
        odd = new QPushButton(this);
        odd->setObjectName(oddName);
        odd->setToolTip(Q(_("Odd row color")));
        even = new QPushButton(this);
        even->setObjectName(evenName);
        even->setToolTip(Q(_("Even row color")));
        row->addWidget(odd);
        row->addWidget(even);
        form->addRow(Q(_(label)), row);
    };
    colourRow(N_("Font Color"), FieldtxtColor_odd, "FieldtxtColor_odd", FieldtxtColor_even,
              "FieldtxtColor_even");
    colourRow(N_("Background Color"), FieldBgColor_odd, "FieldBgColor_odd", FieldBgColor_even,
              "FieldBgColor_even");
}

void TfrmSelDbEdit::BuildTableControls(QFormLayout* form) {
    spedt_rowh = Spin(this, "spedt_rowh", 256);
    form->addRow(Q(_("Row Height")), spedt_rowh);
    spedt_headerh = Spin(this, "spedt_headerh", 256);
    form->addRow(Q(_("Header Height")), spedt_headerh);
    spedt_linehw = Spin(this, "spedt_linehw", 10);
    form->addRow(Q(_("Horizontal line width")), spedt_linehw);
    spedt_linevw = Spin(this, "spedt_linevw", 10);
    form->addRow(Q(_("Vertical line width")), spedt_linevw);
    TableColor_Gridline = new QPushButton(this);
    TableColor_Gridline->setObjectName("TableColor_Gridline");
    form->addRow(Q(_("Line Color")), TableColor_Gridline);
    chk_hasheader = new QCheckBox(Q(_("Header visible")), this);
    chk_hasheader->setObjectName("chk_hasheader");
    form->addRow(chk_hasheader);
    cmb_headername = new QFontComboBox(this);
    cmb_headername->setObjectName("cmb_headername");
    cmb_headersize = SizeCombo(this, "cmb_headersize");
    cpb_headercolor = new QPushButton(this);
    cpb_headercolor->setObjectName("cpb_headercolor");
    auto* font = new QHBoxLayout;
    font->addWidget(cmb_headername, 1);
    font->addWidget(cmb_headersize);
    font->addWidget(cpb_headercolor);
    form->addRow(Q(_("Header Font")), font);
    auto* styles = new QHBoxLayout;
    Toolbtn_headerbold = Toggle(this, styles, "Toolbtn_headerbold", QStringLiteral("B"));
    Toolbtn_headeritalic = Toggle(this, styles, "Toolbtn_headeritalic", QStringLiteral("I"));
    Toolbtn_headerunderline = Toggle(this, styles, "Toolbtn_headerunderline", QStringLiteral("U"));
    Toolbtn_headeralign[0] = Toggle(this, styles, "Toolbtn_headerleft", QStringLiteral("L"));
    Toolbtn_headeralign[1] = Toggle(this, styles, "Toolbtn_headercenter", QStringLiteral("C"));
    Toolbtn_headeralign[2] = Toggle(this, styles, "Toolbtn_headerright", QStringLiteral("R"));
    form->addRow(styles);
    // Kept in the file, not shown.
    chk_ctitlelock = new QCheckBox(Q(_("Header lock")), this);
    // Neither of the two hidden boxes is in a layout, so a visible one would be drawn over the
    // dialog's top left corner.
    chk_ctitlelock->setVisible(false);
    chk_tsp = new QCheckBox(this);
    chk_tsp->setVisible(false);
}

// Writes through bgr, which refers to a field inside the editor's own settings, so that object
// must stay in place while the modal colour dialog runs. Cancel yields an invalid colour and
// leaves both value and button alone.
void TfrmSelDbEdit::PickColour(QPushButton* button, int32_t& bgr) {
    const QColor colour = QColorDialog::getColor(FromBgr(bgr), this);
    if (!colour.isValid()) return;
    bgr = ToBgr(colour);
    PaintBgr(button, bgr);
}

// Slots whose signals also fire when code sets a value test showing_. clicked, triggered and
// activated are not raised by the Show functions, so slots on those go without the test.
void TfrmSelDbEdit::ConnectControls() {
    connect(Cmb_tablelist, &QComboBox::activated, this, [this](int index) {
        editor_.Cmb_tablelistChange(index);
        ShowColumns();
    });
    connect(btn_customsql, &QToolButton::clicked, this, [this] {
        actEdit->setEnabled(editor_.CustomEditEnabled());
        customMenu->popup(btn_customsql->mapToGlobal(QPoint(0, btn_customsql->height())));
    });
    connect(actAdd, &QAction::triggered, this, [this] {
        editor_.CustomAdd();
        ShowQueries();
        ShowColumns();
    });
    connect(actEdit, &QAction::triggered, this, [this] {
        editor_.CustomEdit();
        ShowQueries();
        ShowColumns();
    });
    connect(ListBox_FieldItem, &QListWidget::currentRowChanged, this, [this](int row) {
        if (showing_) return;
        editor_.SelectColumn(row);
        ShowColumn();
    });
    connect(ListBox_FieldItem, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (showing_) return;
        editor_.CheckColumn(ListBox_FieldItem->row(item), item->checkState() == Qt::Checked);
    });
    connect(sbtnMoveUp, &QToolButton::clicked, this, [this] {
        editor_.MoveUP(editor_.selid());
        ShowColumns();
    });
    connect(sbtnMoveDown, &QToolButton::clicked, this, [this] {
        editor_.MoveDown(editor_.selid());
        ShowColumns();
    });
    // Common guard for column slots. They capture it by value because this local is gone once
    // ConnectControls returns; the change they pass in may hold references, as EditColumn runs it
    // at once.
    auto column = [this](auto change) {
        if (showing_) return;
        editor_.EditColumn(change);
    };
    connect(Edit6, &QLineEdit::textEdited, this, [this, column](const QString& text) {
        column([&](Tcloumn_property& c) { c.cloumn_name = text.toStdString(); });
    });
    connect(SpinEdit2, &QSpinBox::valueChanged, this,
            [column](int value) { column([&](Tcloumn_property& c) { c.cloumn_width = value; }); });
    connect(cmb_textname, &QFontComboBox::currentFontChanged, this, [column](const QFont& font) {
        column([&](Tcloumn_property& c) { c.cloumn_font_name = font.family().toStdString(); });
    });
    // Fires while the operator is still typing: entering 12 sends 1 and then 12, and both are
    // stored in turn. An emptied box is not a number, so the previous size stays.
    connect(sbtnTextfontsize, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!showing_) editor_.SetColumnFontSize(text.toStdString());
    });
    connect(btnBold, &QToolButton::toggled, this,
            [column](bool on) { column([&](Tcloumn_property& c) { c.cloumn_font_bold = on; }); });
    connect(btnItalic, &QToolButton::toggled, this,
            [column](bool on) { column([&](Tcloumn_property& c) { c.cloumn_font_italic = on; }); });
    connect(btnUnderline, &QToolButton::toggled, this,
            [column](bool on) { column([&](Tcloumn_property& c) { c.cloumn_font_underline = on; }); });
    for (int32_t a = 0; a < 3; ++a) {
        // A click on a checkable button flips it, so clicking the current alignment would leave
        // all three up. ShowColumn sets them from the stored value again, which also releases the
        // previous one.
        connect(Toolbtn_align[static_cast<size_t>(a)], &QToolButton::clicked, this, [this, column, a] {
            column([&](Tcloumn_property& c) { c.cloumn_alignment = a; });
            ShowColumn();
        });
    }
    // Takes a pointer to member so one lambda covers the four colours. EditColumn does not run the
    // change without a selection, so no colour dialog opens then.
    auto columnColour = [this](QPushButton* button, int32_t Tcloumn_property::*field) {
        connect(button, &QPushButton::clicked, this, [this, button, field] {
            editor_.EditColumn([&](Tcloumn_property& c) { PickColour(button, c.*field); });
        });
    };
    columnColour(FieldtxtColor_odd, &Tcloumn_property::cloumn_font_Oddrow);
    columnColour(FieldtxtColor_even, &Tcloumn_property::cloumn_font_evenrow);
    columnColour(FieldBgColor_odd, &Tcloumn_property::cloumn_background_Oddrow);
    columnColour(FieldBgColor_even, &Tcloumn_property::cloumn_background_evenrow);

    // Connections are made before FormShow loads the settings, so the slot keeps the member
    // pointer and fetches Table() when the signal arrives.
    auto table = [this](QSpinBox* box, int32_t kav::model::Ttable_property::*field) {
        connect(box, &QSpinBox::valueChanged, this, [this, field](int value) {
            if (!showing_) editor_.Table().*field = value;
        });
    };
    table(spedt_rowh, &kav::model::Ttable_property::Table_RowHeight);
    table(spedt_headerh, &kav::model::Ttable_property::Table_HeaderHeight);
    table(spedt_linehw, &kav::model::Ttable_property::Table_Gridline_Hwidth);
    table(spedt_linevw, &kav::model::Ttable_property::Table_Gridline_Vwidth);
    connect(TableColor_Gridline, &QPushButton::clicked, this,
            [this] { PickColour(TableColor_Gridline, editor_.Table().Table_Gridline_Color); });
    connect(cpb_headercolor, &QPushButton::clicked, this,
            [this] { PickColour(cpb_headercolor, editor_.Table().Table_header_Font_color); });
    auto flag = [this](QAbstractButton* box, bool kav::model::Ttable_property::*field) {
        connect(box, &QAbstractButton::toggled, this, [this, field](bool on) {
            if (!showing_) editor_.Table().*field = on;
        });
    };
    flag(chk_hasheader, &kav::model::Ttable_property::Table_Showheader);
    flag(chk_ctitlelock, &kav::model::Ttable_property::Table_Lockheader);
    flag(chk_tsp, &kav::model::Ttable_property::Table_Transparent);
    flag(Toolbtn_headerbold, &kav::model::Ttable_property::Table_header_Font_bold);
    flag(Toolbtn_headeritalic, &kav::model::Ttable_property::Table_header_Font_italic);
    flag(Toolbtn_headerunderline, &kav::model::Ttable_property::Table_header_Font_underline);
    connect(cmb_headername, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (!showing_) editor_.Table().Table_header_Font_name = font.family().toStdString();
    });
    connect(cmb_headersize, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!showing_) editor_.SetHeaderFontSize(text.toStdString());
    });
    for (int32_t a = 0; a < 3; ++a) {
        connect(Toolbtn_headeralign[static_cast<size_t>(a)], &QToolButton::clicked, this, [this, a] {
            editor_.Table().Table_header_Font_align = a;
            ShowTable();
        });
    }
    connect(Button2, &QPushButton::clicked, this, [this] { editor_.updatedbjson(); });
    connect(Button3, &QPushButton::clicked, this, [this] {
        // Saving comes first; accept then leads to done and FormClose, which normally finds the
        // file present and does not write it again.
        editor_.SaveClick();
        accept();
    });
}

// FormShow has to succeed before the window appears. When it fails, exec is skipped, so done and
// FormClose do not run, and the caller gets the same result as for a cancelled dialog. The Show
// calls precede exec, so the window opens filled.
int TfrmSelDbEdit::Run() {
    if (!editor_.FormShow()) return Rejected;
    ShowQueries();
    ShowTable();
    ShowColumns();
    return exec();
}

// Accept, reject and the window's close button all arrive here, so FormClose runs whichever of
// them ends the dialog, before exec returns.
void TfrmSelDbEdit::done(int result) {
    editor_.FormClose();
    QDialog::done(result);
}

void TfrmSelDbEdit::ShowQueries() {
    showing_ = true;
    Cmb_tablelist->clear();
    for (const std::string& query : editor_.Queries())
        Cmb_tablelist->addItem(Q(query));
    // setCurrentIndex does not raise activated, so refilling the box does not rebuild the columns.
    // An index of -1 leaves it without a choice.
    Cmb_tablelist->setCurrentIndex(editor_.SelectedQuery());
    showing_ = false;
}

// List rows follow Columns() one for one, which lets the slots use a row number as a column index.
// Rows show cloumn_ID while Edit6 edits cloumn_name, so renaming needs no refill.
void TfrmSelDbEdit::ShowColumns() {
    showing_ = true;
    ListBox_FieldItem->clear();
    for (const Tcloumn_property& column : editor_.Columns()) {
        auto* item = new QListWidgetItem(Q(column.cloumn_ID), ListBox_FieldItem);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(column.cloumn_show ? Qt::Checked : Qt::Unchecked);
    }
    ListBox_FieldItem->setCurrentRow(editor_.selid());
    // showing_ is a plain flag, not a counter, and ShowColumn sets and clears it itself, so that
    // call stays outside the guarded part.
    showing_ = false;
    ShowColumn();
}

void TfrmSelDbEdit::ShowColumn() {
    const int32_t sel = editor_.selid();
    const int32_t count = static_cast<int32_t>(editor_.Columns().size());
    const Tcloumn_property c = sel >= 0 ? editor_.Columns()[static_cast<size_t>(sel)] : SelDbEdit::NoColumn();
    showing_ = true;
    Edit6->setText(Q(c.cloumn_name));
    SpinEdit2->setValue(c.cloumn_width);
    // Setting the font can raise currentFontChanged with the family the box settles on; showing_
    // stops that from overwriting the stored name.
    cmb_textname->setCurrentFont(QFont(Q(c.cloumn_font_name)));
    sbtnTextfontsize->setCurrentText(QString::number(c.cloumn_font_size));
    btnBold->setChecked(c.cloumn_font_bold);
    btnItalic->setChecked(c.cloumn_font_italic);
    btnUnderline->setChecked(c.cloumn_font_underline);
    for (size_t a = 0; a < Toolbtn_align.size(); ++a)
        Toolbtn_align[a]->setChecked(static_cast<int32_t>(a) == c.cloumn_alignment);
    PaintBgr(FieldtxtColor_odd, c.cloumn_font_Oddrow);
    PaintBgr(FieldtxtColor_even, c.cloumn_font_evenrow);
    PaintBgr(FieldBgColor_odd, c.cloumn_background_Oddrow);
    PaintBgr(FieldBgColor_even, c.cloumn_background_evenrow);
    // With 4 columns, row 0 can move down but not up and row 3 up but not down; -1 disables both.
    sbtnMoveUp->setEnabled(sel > 0);
    sbtnMoveDown->setEnabled(sel >= 0 && sel + 1 < count);
    showing_ = false;
}

void TfrmSelDbEdit::ShowTable() {
    const kav::model::Ttable_property& t = editor_.Table();
    showing_ = true;
    spedt_rowh->setValue(t.Table_RowHeight);
    spedt_headerh->setValue(t.Table_HeaderHeight);
    spedt_linehw->setValue(t.Table_Gridline_Hwidth);
    spedt_linevw->setValue(t.Table_Gridline_Vwidth);
    PaintBgr(TableColor_Gridline, t.Table_Gridline_Color);
    chk_hasheader->setChecked(t.Table_Showheader);
    chk_ctitlelock->setChecked(t.Table_Lockheader);
    chk_tsp->setChecked(t.Table_Transparent);
    cmb_headername->setCurrentFont(QFont(Q(t.Table_header_Font_name)));
    // The text is set, not a list index, so a stored size outside 8 to 30, such as 36, still
    // appears.
    cmb_headersize->setCurrentText(QString::number(t.Table_header_Font_size));
    PaintBgr(cpb_headercolor, t.Table_header_Font_color);
    Toolbtn_headerbold->setChecked(t.Table_header_Font_bold);
    Toolbtn_headeritalic->setChecked(t.Table_header_Font_italic);
    Toolbtn_headerunderline->setChecked(t.Table_header_Font_underline);
    for (size_t a = 0; a < Toolbtn_headeralign.size(); ++a)
        Toolbtn_headeralign[a]->setChecked(static_cast<int32_t>(a) == t.Table_header_Font_align);
    showing_ = false;
}

// The fields must be set before exec, because showing the dialog reads Customname and sql.
// FselTable points at the editor's own settings, so changes land there directly and the editor
// learns of them from its list, not from request. customSql_ is set while exec runs and reset
// before the dialog goes out of scope, so it does not dangle.
void TfrmSelDbEdit::OpenCustomSql(CustomSqlRequest& request) {
    TfrmCustomSql dialog(prompter_, this, limits_);
    customSql_ = &dialog;
    CustomSql& d = dialog.dialog();
    d.Customname = request.Customname;
    d.sql = request.sql;
    d.feditindex = request.feditindex;
    d.connection = request.connection;
    d.FselTable = request.FselTable;
    dialog.exec();
    customSql_ = nullptr;
}

}  // namespace kav::editors::database
