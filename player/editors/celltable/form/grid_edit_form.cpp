/*
 * Shows the GridEditor's document in a text view and turns tool bar clicks, keys and mouse
 * releases into calls on that editor. The view and the editor hold separate carets: a command
 * first hands the view's caret to the editor with SetCaret, runs, and then Sync brings the
 * editor's caret back and refreshes the bar. FollowCaret works the other way, setting the font
 * boxes and toggles from the text at the caret with signals blocked. Some dialogs get the editor's
 * window handle and answer by message. FormShow starts the work on first show, and closing the
 * window closes the editor.
 */
#include "player/editors/celltable/form/grid_edit_form.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <system_error>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/flow_layout.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/border/cell_border_form.h"
#include "player/editors/celltable/newtable/new_table_form.h"
#include "player/editors/celltable/property/property_form.h"
#include "player/editors/celltable/sheetpicker/sheet_picker_form.h"
#include "player/editors/celltable/split/split_form.h"
#include "player/editors/celltable/widgets/combo_drop.h"
#include "player/editors/celltable/widgets/digit_key_filter.h"

namespace kav::editors::celltable {

using kav::win::N_;

using kav::dialogs::Q;
using kav::win::_;

namespace {

// Selects `family` in the font box, adding it when this computer lacks it, so that the box names the
// family the text is in rather than the first one it lists.
void ShowFamily(QComboBox& box, const QString& family) {
    // The match ignores case, so a family spelled differently is not added twice. Selecting by
    // code does not emit activated, the signal that applies a font to the text.
    if (box.findText(family, Qt::MatchFixedString) < 0) box.addItem(family);
    box.setCurrentIndex(box.findText(family, Qt::MatchFixedString));
}

}  // namespace

// The view: the component's own paste is replaced by the editor's, typing outside a cell and
// Ctrl+Z are swallowed, and every mouse release runs the selection tracking.
class GridTextView : public QTextEdit {
  public:
    GridTextView(GridEditor& editor, QWidget* parent) : QTextEdit(parent), editor_(editor) {
        setObjectName("RVE");
        setDocument(&editor.document());
        // The undo switch belongs to the document, so it has to follow setDocument; set earlier it
        // would act on the view's default document.
        setUndoRedoEnabled(false);
        setAcceptDrops(false);
        setContextMenuPolicy(Qt::NoContextMenu);
        setViewportMargins(8, 8, 0, 0);
    }
    // Run after a paste the editor accepted; the form sets it to Sync.
    std::function<void()> afterChange;
    std::function<void()> afterRelease;

  protected:
    bool canInsertFromMimeData(const QMimeData* source) const override { return source->hasText(); }
    // Pasted text reaches the table through the editor and not through QTextEdit. The two
    // replacements give CRLF line ends whatever came in: "a\nb" becomes "a\r\nb", while "a\r\nb"
    // first turns into "a\r\r\nb" and is then brought back to "a\r\nb".
    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText()) return;
        editor_.SetCaret(textCursor());
        if (editor_.Paste(source->text()
                              .replace(QStringLiteral("\n"), QStringLiteral("\r\n"))
                              .replace(QStringLiteral("\r\r\n"), QStringLiteral("\r\n"))) &&
            afterChange)
            afterChange();
    }
    // While inout() is false the key stops here, arrow keys included, so the mouse is the way back
    // into a cell. Otherwise the caret is passed on after QTextEdit has moved it. Keys that carry
    // text, Backspace among them, mark the table modified; arrow keys carry none.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Undo) || !editor_.inout()) return;
        QTextEdit::keyPressEvent(event);
        editor_.SetCaret(textCursor());
        if (!event->text().isEmpty()) editor_.MarkModified();
    }
    // QTextEdit has to finish the selection first, since TrackSelection works from the caret
    // handed over just before it, and the tool bar then shows what it found.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTextEdit::mouseReleaseEvent(event);
        editor_.SetCaret(textCursor());
        editor_.TrackSelection();
        if (afterRelease) afterRelease();
    }

  private:
    GridEditor& editor_;
};

TfrmGridEdit::TfrmGridEdit(kav::win::Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), editor_([](const char* text) { return Q(_(text)); }) {
    setObjectName("frmGridEdit");
    setWindowTitle(Q(_("Table Editor")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Built before the caret signal is connected, because FollowCaret uses the font boxes and
    // buttons. The click handlers read view_ when they run, so it may still be null here.
    BuildToolBar(layout);
    view_ = new GridTextView(editor_, this);
    view_->afterChange = [this] { Sync(); };
    view_->afterRelease = [this] { RefreshToolbar(); };
    connect(view_, &QTextEdit::cursorPositionChanged, this, [this] { FollowCaret(); });
    layout->addWidget(view_, 1);
    auto* status = new QHBoxLayout;
    const int widths[3] = {120, 120, 100};
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setObjectName(QStringLiteral("TntStatusBar1_%1").arg(i));
        StatusPanel[i]->setMinimumWidth(widths[i]);
        status->addWidget(StatusPanel[i]);
    }
    status->addStretch(1);
    layout->addLayout(status);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // The timer rests while its tick runs, so a slow tick is not followed at once by another and
    // the next second counts from its end. FormShow starts it, not this constructor.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        editor_.SetCaret(view_->textCursor());
        editor_.TimerTick();
        RefreshToolbar();
        Timer1->start();
    });
    auto* selectAll = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_A), this);
    connect(selectAll, &QShortcut::activated, this, [this] {
        editor_.SetCaret(view_->textCursor());
        editor_.SelectAll();
        Sync();
    });
    // A cancelled file dialog gives an empty path, which OpenWorkbook takes as nothing to do.
    chooseWorkbook = [this]() -> std::filesystem::path {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QDir::homePath(),
                                                          Q(_("All Support Files")) + "(*.xls *.xlsx)");
        return file.toStdString();
    };
    resize(720, 480);
}

TfrmGridEdit::~TfrmGridEdit() = default;

// The name serves as object name and as the key for Button(), so it must be unique. The hint
// arrives untranslated, marked with N_, and is translated here for both tip and caption.
QToolButton* TfrmGridEdit::AddButton(QLayout* row, const char* name, const char* hint,
                                     std::function<void()> click) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(Q(_(hint)));
    button->setText(Q(_(hint)));
    row->addWidget(button);
    buttons_[name] = button;
    // An empty function leaves the button unconnected, for callers that wire it themselves.
    // Otherwise the command is wrapped: without SetCaret it would act where the editor last knew
    // the caret, and without Sync the view would keep its old one.
    if (click)
        connect(button, &QToolButton::clicked, this, [this, click = std::move(click)] {
            editor_.SetCaret(view_->textCursor());
            click();
            Sync();
        });
    return button;
}

// Both rows wrap where the dialog is narrower than their buttons, whose captions are long in some
// languages, rather than widening the dialog past the screen.
void TfrmGridEdit::BuildToolBar(QBoxLayout* layout) {
    auto* firstBar = new QWidget(this);
    firstBar->setObjectName("TntToolBar1");
    auto* first = new kav::dialogs::FlowLayout(firstBar);
    first->setContentsMargins(0, 0, 0, 0);
    auto* secondBar = new QWidget(this);
    secondBar->setObjectName("TntToolBar2");
    auto* second = new kav::dialogs::FlowLayout(secondBar);
    second->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(firstBar);
    layout->addWidget(secondBar);
    AddButton(first, "TntToolB_NewTable", N_("New"), [this] { OpenNewTable(); });
    AddButton(first, "TntToolB_Open", N_("Open"), [this] { OpenWorkbook(); });
    // No click is connected; the table is written when the dialog closes.
    AddButton(first, "TntToolB_Save", N_("Save As"), {})->setEnabled(false);
    AddButton(first, "TntToolB_Property", N_("Table Property"), [this] { OpenProperty(); });
    // The colour is read at the click, so the colour dialog opens on the current one.
    AddButton(first, "ColorBtn_GridLineCol", N_("Table Line Color"),
              [this] { SendColor(GridColorTarget::GridLine, editor_.gridlinecolor); });
    AddButton(first, "TntToolB_CellBorderSetup", N_("Cell Border Setup"), [this] { OpenBorderPopup(); });
    AddButton(first, "TntToolB_InsertCLeft", N_("Insert Column Left"),
              [this] { editor_.InsertColumn(false); });
    AddButton(first, "TntToolB_InsertCRight", N_("Insert Column Right"),
              [this] { editor_.InsertColumn(true); });
    AddButton(first, "TntToolB_InsertRAbove", N_("Insert Row Above"), [this] { editor_.InsertRow(false); });
    AddButton(first, "TntToolB_InsertRBelow", N_("Insert Row Below"), [this] { editor_.InsertRow(true); });
    AddButton(first, "TntToolB_DeleteRow", N_("Delete Rows"), [this] { editor_.DeleteRows(); });
    AddButton(first, "TntToolB_DeleteCol", N_("Delete Columns"), [this] { editor_.DeleteColumns(); });
    AddButton(first, "TntToolB_MergeCells", N_("Merge Cells"), [this] { editor_.MergeCells(); });
    AddButton(first, "TntToolB_SplitCells", N_("Split Cells"), [this] { OpenSplit(); });

    TntEdit8 = new QLineEdit(QStringLiteral("1"), this);
    TntEdit8->setObjectName("TntEdit8");
    TntEdit8->setToolTip(Q(_("Page Index")));
    TntEdit8->setMaximumWidth(48);
    second->addWidget(TntEdit8);
    new DigitKeyFilter(TntEdit8, {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Enter}, {});
    // Runs on Enter and on leaving the box. The editor's answer replaces what was typed.
    // RefreshToolbar is used instead of Sync, which would pull the focus into the table.
    connect(TntEdit8, &QLineEdit::editingFinished, this, [this] {
        editor_.SetCaret(view_->textCursor());
        TntEdit8->setText(editor_.PageBoxChanged(TntEdit8->text()));
        RefreshToolbar();
    });
    cmbFont = new QComboBox(this);
    cmbFont->setObjectName("cmbFont");
    cmbFont->setToolTip(Q(_("Font Name")));
    cmbFont->addItems(QFontDatabase::families());
    second->addWidget(cmbFont);
    // activated comes from the user's choice alone, so FollowCaret can change the box without
    // giving the text a new font.
    connect(cmbFont, &QComboBox::activated, this, [this](int index) {
        editor_.SetCaret(view_->textCursor());
        editor_.SetFontName(cmbFont->itemText(index));
        Sync();
    });
    cmbFontSize = new QComboBox(this);
    cmbFontSize->setObjectName("cmbFontSize");
    cmbFontSize->setToolTip(Q(_("Font Size")));
    cmbFontSize->setEditable(true);
    cmbFontSize->addItems({"8",  "9",  "10", "11", "12", "14", "16",  "18",  "20",  "22",  "24",
                           "26", "28", "36", "48", "72", "78", "100", "110", "120", "128", "200"});
    cmbFontSize->setCurrentText(QStringLiteral("10"));
    new DigitKeyFilter(cmbFontSize->lineEdit(), {Qt::Key_Return, Qt::Key_Enter}, {});
    // The editor returns the size as a number, which is written back so that the box shows the
    // editor's answer and not the raw entry.
    auto applySize = [this] {
        editor_.SetCaret(view_->textCursor());
        cmbFontSize->setCurrentText(QString::number(editor_.ApplyFontSizeText(cmbFontSize->currentText())));
        Sync();
    };
    connect(cmbFontSize->lineEdit(), &QLineEdit::editingFinished, this,
            applySize);  // Enter or leaving the box
    connect(cmbFontSize, &QComboBox::activated, this, applySize);
    second->addWidget(cmbFontSize);
    // Wired to toggled, which setChecked emits as well, so code that merely shows a state must
    // block the button's signals, as FollowCaret does. The handler repeats the SetCaret, command,
    // Sync order because AddButton gets no click here.
    auto toggle = [this, second](const char* name, const char* hint, int code) {
        QToolButton* b = AddButton(second, name, hint, {});
        b->setCheckable(true);
        connect(b, &QToolButton::toggled, this, [this, code](bool on) {
            editor_.SetCaret(view_->textCursor());
            editor_.ApplyTextStyle(code, on);
            Sync();
        });
        return b;
    };
    toggle("TntToolB_FontBold", N_("Bold"), 1);
    toggle("TntToolB_FontItalic", N_("Italic"), 2);
    toggle("TntToolB_FontUnderline", N_("Underline"), 3);
    // Hidden but still created, so FollowCaret finds it like the other toggles.
    toggle("TntToolB_FontStrikeout", N_("Strikeout"), 0)->setVisible(false);
    AddButton(second, "ColorBtn_text", N_("Text Color"),
              [this] { SendColor(GridColorTarget::Text, editor_.selectedcolor); });
    AddButton(second, "ColorBtn_CellCol", N_("Text Background Color"),
              [this] { SendColor(GridColorTarget::Cells, editor_.selectedbkcolor); });
    AddButton(second, "TntToolB_AlignLeft", N_("Align Left"),
              [this] { editor_.SetParagraphAlignment(Qt::AlignLeft); });
    AddButton(second, "TntToolB_AlignCenter", N_("Align Center"),
              [this] { editor_.SetParagraphAlignment(Qt::AlignHCenter); });
    AddButton(second, "TntToolB_AlignRight", N_("Align Right"),
              [this] { editor_.SetParagraphAlignment(Qt::AlignRight); });
    // Checkable so that FollowCaret can mark the current alignment. Their commands hang on
    // clicked, which setChecked does not emit.
    for (const char* name : {"TntToolB_AlignLeft", "TntToolB_AlignCenter", "TntToolB_AlignRight"})
        Button(name)->setCheckable(true);
    AddButton(second, "TntToolB_CellVAlignTop", N_("Cell Vertical Align Top"),
              [this] { editor_.SetCellVAlign(Qt::AlignTop); });
    AddButton(second, "TntToolB_CellVAlignCenter", N_("Cell Vertical Align Middle"),
              [this] { editor_.SetCellVAlign(Qt::AlignVCenter); });
    AddButton(second, "TntToolB_CellVAlignBottom", N_("Cell Vertical Align Bottom"),
              [this] { editor_.SetCellVAlign(Qt::AlignBottom); });
}

// Gives null for an unknown name and adds no entry to the map. A name changed in BuildToolBar must
// be changed in the callers too, some of which use the result unchecked.
QToolButton* TfrmGridEdit::Button(const std::string& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

QTextEdit* TfrmGridEdit::RVE() const {
    return view_;
}

void TfrmGridEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) FormShow();
}

// Sets the flag itself, so a direct call before the window shows keeps showEvent from repeating
// these steps.
void TfrmGridEdit::FormShow() {
    shown_ = true;
    // A preview set by the opener wins, and a window handle of 0 means no pipe. The client is a
    // member because the preview function keeps writing to it after this method returns.
    if (!editor_.preview && ed_appwinhn != 0) {
        pipe_ = std::make_unique<kav::editors::textpreview::PreviewPipeClient>();
        const bool connected = pipe_->Connect(ed_appwinhn);
        // Not connected, pages are still rendered, and writes to the pipe show nothing.
        editor_.preview = [this](const QByteArray& png) { pipe_->Write(png); };
        if (!connected) prompter_.Inform(_("Not connected"), _("Prompt"));
    }
    // Tahoma is used even where it is not installed; ShowFamily then adds it to the box. The other
    // family needs both language id 2 and an installed font.
    QString family = QStringLiteral("Tahoma");
    if (editor_.ed_language_id == 2 && QFontDatabase::families().contains(QStringLiteral("宋体")))
        family = QStringLiteral("宋体");
    // Show has to run before caret() is read below, and the timer starts last, so its first tick
    // finds the editor shown.
    editor_.Show(family);
    AdjustComboDrop(cmbFont);
    ShowFamily(*cmbFont, family);
    if (!editor_.ed_CaptionName.empty()) setWindowTitle(Q(editor_.ed_CaptionName));
    view_->setTextCursor(editor_.caret());
    view_->setFocus();
    RefreshToolbar();
    Timer1->start();
}

// The view takes the caret before the selection is tracked and the bar refreshed. The focus goes
// back to the table last, so typing goes on there after a button click.
void TfrmGridEdit::Sync() {
    view_->setTextCursor(editor_.caret());
    editor_.TrackSelection();
    RefreshToolbar();
    view_->setFocus();
}

// Also runs from the timer. Setting the page box by code does not emit editingFinished, so it does
// not come back as a page change.
void TfrmGridEdit::RefreshToolbar() {
    for (int i = 0; i < 3; ++i)
        StatusPanel[i]->setText(editor_.StatusPanel(i));
    if (QToolButton* merge = Button("TntToolB_MergeCells")) merge->setEnabled(editor_.toolbar().mergeEnabled);
    TntEdit8->setText(editor_.PageBoxText());
}

// Runs on each caret move in the view, also those made by setTextCursor in Sync. A value the
// format does not carry, such as a missing family or a point size of 0, leaves its box as it was;
// 10.5 points show as 11.
void TfrmGridEdit::FollowCaret() {
    const QTextCursor cursor = view_->textCursor();
    const QTextCharFormat format = cursor.charFormat();
    const QSignalBlocker fontBlock(cmbFont), sizeBlock(cmbFontSize);
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty()) ShowFamily(*cmbFont, families.front());
    if (format.fontPointSize() > 0)
        cmbFontSize->setCurrentText(QString::number(qRound(format.fontPointSize())));
    auto check = [this](const char* name, bool on) {
        if (QToolButton* b = Button(name)) {
            // Without the blocker, moving into bold text would fire toggled and apply the style
            // again.
            const QSignalBlocker block(b);
            b->setChecked(on);
        }
    };
    check("TntToolB_FontBold", format.fontWeight() >= QFont::Bold);
    check("TntToolB_FontItalic", format.fontItalic());
    check("TntToolB_FontUnderline", format.fontUnderline());
    check("TntToolB_FontStrikeout", format.fontStrikeOut());
    const Qt::Alignment alignment = cursor.blockFormat().alignment();
    // Left stands for whatever is neither centred nor right, justified text included.
    check("TntToolB_AlignLeft", !(alignment & (Qt::AlignHCenter | Qt::AlignRight)));
    check("TntToolB_AlignCenter", (alignment & Qt::AlignHCenter) != 0);
    check("TntToolB_AlignRight", (alignment & Qt::AlignRight) != 0);
    // Text without a colour of its own keeps the last selectedcolor, which the text colour dialog
    // starts from.
    if (format.foreground().style() != Qt::NoBrush) editor_.selectedcolor = format.foreground().color();
}

// An invalid colour means the dialog was cancelled. Red goes into the lowest byte: red 255, green
// 128, blue 0 give 255 + 128 * 256 = 33023. The target travels as the first message parameter.
void TfrmGridEdit::SendColor(GridColorTarget target, QColor initial) {
    const QColor colour = QColorDialog::getColor(initial, this);
    if (!colour.isValid()) return;
    const auto bgr =
        static_cast<kav::win::LParam>(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
    kav::win::SendMessage(editor_.Handle(), WM_GRID_COLOR, static_cast<kav::win::WParam>(target), bgr);
}

// The size must be settled first, as centring needs the width: a form at x 100, 720 wide, puts a
// dialog 300 wide at 310.
void TfrmGridEdit::PlaceDialog(QWidget& dialog, int top) const {
    dialog.adjustSize();
    dialog.move(x() + (width() - dialog.width()) / 2, y() + top);
}

// exec() runs its own event loop, so the flag is set before it and cleared after; OpenProperty
// shares it, and neither dialog opens over the other.
void TfrmGridEdit::OpenNewTable() {
    if (dialogOpen_) return;
    dialogOpen_ = true;
    TFrm_New dialog(editor_.Handle(), this);
    PlaceDialog(dialog, 100);
    dialog.exec();
    dialogOpen_ = false;
}

void TfrmGridEdit::OpenWorkbook() {
    const std::filesystem::path file = chooseWorkbook ? chooseWorkbook() : std::filesystem::path();
    if (file.empty()) return;
    TFrm_Open picker(editor_, file, this);
    // Loaded before the picker is shown, so a workbook that fails gives a message and no dialog.
    if (auto error = picker.Load()) {
        prompter_.Error(*error, _("Prompt"));
        return;
    }
    PlaceDialog(picker, 100);
    picker.exec();
}

void TfrmGridEdit::OpenProperty() {
    if (dialogOpen_) return;
    dialogOpen_ = true;
    TFrm_Property dialog(editor_.Handle(), editor_.PropertyDialogValues(), this);
    PlaceDialog(dialog, 100);
    dialog.exec();
    dialogOpen_ = false;
}

// Whether merging is possible is taken from the button, as RefreshToolbar last set it.
void TfrmGridEdit::OpenSplit() {
    const QToolButton* merge = Button("TntToolB_MergeCells");
    TFrm_Split dialog(editor_.Handle(), merge && merge->isEnabled(), this);
    PlaceDialog(dialog, 80);
    dialog.exec();
}

void TfrmGridEdit::OpenBorderPopup() {
    // Made with new because this method returns while the popup is open; it deletes itself on
    // closing. The style has to be set before PopupAtControl shows it.
    auto* popup = new tFrm_Cellborder(editor_.Handle(), editor_.BorderStates(), editor_.BorderHints(), this);
    popup->popup().style = 1;
    popup->PopupAtControl(Button("TntToolB_CellBorderSetup"));
}

// Escape arrives here. QDialog's own reject would hide the window without a close event, and the
// editor would not be closed.
void TfrmGridEdit::reject() {
    close();
}

// The timer stops first so that no tick runs while the editor closes or a message is up. A failed
// save is reported and the window closes all the same, so exec() returns Accepted in both cases.
// QDialog's closeEvent is not called, since it would call reject() and lead back here.
void TfrmGridEdit::closeEvent(QCloseEvent* event) {
    Timer1->stop();
    try {
        editor_.Close();
    } catch (const std::exception& error) {
        kav::dialogs::ShowSaveFailure(prompter_, error);
    }
    event->accept();
    QDialog::done(QDialog::Accepted);
}

}  // namespace kav::editors::celltable
