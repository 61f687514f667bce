/*
 * Builds the editor dialog and keeps the text view, the tool bar and the PageEditorCore in step. A
 * control's signal takes the view's cursor to a core method through WithCursor; the document's
 * change signal then refreshes the preview and the status labels. Caret moves run the other way,
 * through ShowCaretStyle, with IgnoreChanges raised so that updating a button does not restyle the
 * text. Spacing and colour choices come in as WM_SPACING_VALUE messages to the form's own window.
 * The document is loaded on the first show, after the opener has set the core's fields, and saved
 * in done.
 */
#include "player/editors/textedit/page_editor_form.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "platform/win/qt_prompter.h"
#include "player/editors/celltable/widgets/combo_drop.h"
#include "player/editors/textedit/font_charsets.h"
#include "player/editors/textedit/spacing_popup.h"
#include "player/foundation/shared/language_codes.h"

namespace kav::editors::textedit {

using kav::win::N_;

namespace {

using kav::win::N_;

QString T(const char* text) {
    return QString::fromStdString(kav::win::_(text));
}

constexpr int kFontSizes[] = {8,  9,  10, 11, 12, 14, 16,  18,  20,  22,  24,
                              26, 28, 36, 48, 72, 78, 100, 110, 120, 128, 200};

// The editor's text view: pastes from other programs as plain text only.
class PageTextView : public QTextEdit {
  public:
    PageTextView(PageEditorCore& editor, QWidget* parent) : QTextEdit(parent), editor_(editor) {}

  protected:
    // When this program owns the clipboard, Qt's own insertion runs and keeps the formatting.
    // Otherwise only the text is taken, through the core's Paste, so data without text inserts
    // nothing. textCursor() returns a copy, so the caret moves only when the cursor is handed back
    // to the view.
    void insertFromMimeData(const QMimeData* source) override {
        if (QApplication::clipboard()->ownsClipboard()) {
            QTextEdit::insertFromMimeData(source);
            return;
        }
        QTextCursor cursor = textCursor();
        if (source->hasText() && editor_.Paste(cursor, source->text())) setTextCursor(cursor);
    }

  private:
    PageEditorCore& editor_;
};

}  // namespace

// The holder base must be constructed before the form base, whose constructor takes held by
// reference and already attaches its document to the view. Destruction then runs in reverse, so
// the view lets go of the document while the editor still exists.
TFrm_edittxtf::TFrm_edittxtf(QWidget* parent)
    : EditorHolder<MultiLineEditor>([](const char* text) { return T(text); }),
      TextPageEditorForm(held, parent) {
    setObjectName("Frm_edittxtf");
}

TFrm_edittxts::TFrm_edittxts(QWidget* parent)
    : EditorHolder<SingleLineEditor>([](const char* text) { return T(text); }),
      TextPageEditorForm(held, parent) {
    setObjectName("Frm_edittxts");
}

TFrm_edittxtsVti::TFrm_edittxtsVti(QWidget* parent) : TFrm_edittxts(parent) {
    setObjectName("Frm_edittxtsVti");
    // The base constructors have finished but FormShow has not run, so the flag is in place before
    // the document is first loaded and refreshed.
    editor().vertical = true;
}

// Only widgets and connections are made here. Loading waits for FormShow, because the mode, file
// names and sizes are set on the core between construction and showing.
TextPageEditorForm::TextPageEditorForm(PageEditorCore& editor, QWidget* parent)
    : QDialog(parent), editor_(editor) {
    setWindowTitle(QStringLiteral("Unit_edit"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    resize(635, 284);
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    layout->addLayout(tools);
    // The lambda captures tools by reference: once tools points to the second row below, the same
    // lambda adds its buttons there. N_ only marks a text for the translation catalogue; T looks
    // it up here.
    auto button = [&](const char* name, const char* hint, bool checkable = false) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(T(hint));
        b->setToolTip(T(hint));
        b->setCheckable(checkable);
        tools->addWidget(b);
        return b;
    };
    btnNew = button("btnNew", N_("New"));
    btnOpen = button("btnOpen", N_("Open"));
    button("btnSaveAs", N_("Save As"))->setEnabled(false);
    btnBold = button("btnBold", N_("Bold"), true);
    btnItalic = button("btnItalic", N_("Italic"), true);
    btnUnderline = button("btnUnderline", N_("Underline"), true);
    btnLeft = button("btnLeft", N_("Alignment Left"), true);
    btnCenter = button("btnCenter", N_("Alignment Center"), true);
    btnRight = button("btnRight", N_("Alignment Right"), true);
    // The font, spacing and page controls take a second row: in one row the tool bar of a longer
    // language made the editor wider than a 1366-pixel screen.
    tools->addStretch(1);
    tools = new QHBoxLayout;
    layout->addLayout(tools);
    cmbFont = new QComboBox(this);
    cmbFont->setObjectName("cmbFont");
    // Wide enough for a family name such as "DejaVu Sans Mono" instead of its first letters.
    cmbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFont->setMinimumContentsLength(16);
    cmbFont->setToolTip(T("Font Name"));
    tools->addWidget(cmbFont);
    cmbFontSize = new QComboBox(this);
    cmbFontSize->setObjectName("cmbFontSize");
    cmbFontSize->setToolTip(T("Font Size"));
    cmbFontSize->setEditable(true);
    for (int size : kFontSizes)
        cmbFontSize->addItem(QString::number(size));
    cmbFontSize->lineEdit()->setMaxLength(3);
    cmbFontSize->lineEdit()->setValidator(new QIntValidator(0, 999, cmbFontSize));
    // Without this, pressing Enter on a typed size would add that size to the drop-down list.
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    // The keys and the focus go to the box itself, which hands them to its line edit directly: the
    // box is watched, so that Enter and leaving apply a typed size (Enter went on to the dialog's
    // default button, the colour button).
    cmbFontSize->installEventFilter(this);
    cmbFontSize->lineEdit()->installEventFilter(this);
    tools->addWidget(cmbFontSize);
    cmbFontCharset = new QComboBox(this);
    cmbFontCharset->setObjectName("cmbFontCharset");
    cmbFontCharset->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFontCharset->setMinimumContentsLength(14);  // "ANSI_CHARSET" whole
    cmbFontCharset->setToolTip(T("Font Charsets"));
    tools->addWidget(cmbFontCharset);
    ColorBtn_text = new QPushButton(this);
    ColorBtn_text->setObjectName("ColorBtn_text");
    ColorBtn_text->setToolTip(T("Text Color"));
    ColorBtn_text->setFixedWidth(28);
    ColorBtn_text->setAutoDefault(false);  // Enter in a box opens no colour chooser
    tools->addWidget(ColorBtn_text);
    ToolB_LineSpacing = button("ToolB_LineSpacing", N_("Line Spacing"));
    ToolB_CharSpacing = button("ToolB_CharSpacing", N_("Char Spacing"));
    ToolB_NonChar = button("ToolB_NonChar", N_("Paragraph Mark"), true);
    Edit1 = new QLineEdit(QStringLiteral("1"), this);
    Edit1->setObjectName("Edit1");
    Edit1->setToolTip(T("PageIndex"));
    Edit1->setValidator(new QIntValidator(0, 5000, Edit1));
    Edit1->setMaximumWidth(48);
    tools->addWidget(Edit1);
    tools->addStretch(1);

    rve = new PageTextView(editor_, this);
    rve->setObjectName("rve");
    // The view edits the core's document directly, so there is no copy to synchronise; the
    // destructor must detach it again.
    rve->setDocument(&editor_.document());
    rve->setStyleSheet(
        QStringLiteral("QTextEdit { background: black; color: white; "
                       "selection-color: white; }"));
    // Qt's default margin of 4 pixels on each side would narrow the lines below the ed_showwidth
    // that FormShow sets as the wrap width.
    rve->document()->setDocumentMargin(0);
    rve->installEventFilter(this);
    layout->addWidget(rve, 1);

    auto* status = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        panels[i] = new QLabel(this);
        status->addWidget(panels[i], i == 2 ? 1 : 0);
    }
    layout->addLayout(status);

    // New starts over without calling Close, so the side file keeps its content until the next
    // save. The empty family name makes Show keep the current one.
    connect(btnNew, &QToolButton::clicked, this, [this] {
        editor_.ed_editmode = EditMode::New;
        editor_.Show(QString());
        ShowStatus();
    });
    connect(btnOpen, &QToolButton::clicked, this, [this] {
        const QString file = chooseFile ? chooseFile() : QString();
        // An empty name, as after a cancelled dialog, stops before OpenFile, so the current
        // document is neither saved nor replaced.
        if (file.isEmpty()) return;
        const ImportStatus status = editor_.OpenFile(file.toStdString());
        // The single-line editors leave the document empty without a word.
        if (status == ImportStatus::ConverterMissing && !editor_.OneLine())
            Inform(
                T("File add failed,the possible reason is that the office compatible package "
                  "is not installed,please install and try again!"));
        else if (status == ImportStatus::Failed && !editor_.ImportProblem().empty())
            Warn(T("The file cannot be opened:") + QLatin1Char('\n') +
                 QString::fromStdString(editor_.ImportProblem()));
        setWindowTitle(editor_.ed_CaptionName);
        ShowStatus();
    });
    // toggled also fires when ShowCaretStyle sets the button from code; without the IgnoreChanges
    // test, moving the caret would restyle the text. Italic and underline follow the same rule.
    connect(btnBold, &QToolButton::toggled, this, [this](bool on) {
        if (!editor_.IgnoreChanges) WithCursor([&](QTextCursor& c) { editor_.SetBold(c, on); });
    });
    connect(btnItalic, &QToolButton::toggled, this, [this](bool on) {
        if (!editor_.IgnoreChanges) WithCursor([&](QTextCursor& c) { editor_.SetItalic(c, on); });
    });
    connect(btnUnderline, &QToolButton::toggled, this, [this](bool on) {
        if (!editor_.IgnoreChanges) WithCursor([&](QTextCursor& c) { editor_.SetUnderline(c, on); });
    });
    auto align = [this](QToolButton* pressed, Qt::Alignment alignment) {
        // clicked is not emitted by setChecked, so releasing the other two buttons starts no
        // further change. on is the state after the click: pressing Left while it is already down
        // gives false, so an empty alignment is sent and the core justifies the paragraph.
        connect(pressed, &QToolButton::clicked, this, [this, pressed, alignment](bool on) {
            if (editor_.IgnoreChanges) return;
            for (QToolButton* b : {btnLeft, btnCenter, btnRight})
                if (b != pressed) b->setChecked(false);
            WithCursor([&](QTextCursor& c) { editor_.SetAlignment(c, on ? alignment : Qt::Alignment()); });
        });
    };
    align(btnLeft, Qt::AlignLeft);
    align(btnCenter, Qt::AlignHCenter);
    align(btnRight, Qt::AlignRight);
    // textActivated comes only from a choice by the user, so ShowCaretStyle can set the box
    // without changing the text. The character sets depend on the family and are listed again for
    // the new one.
    connect(cmbFont, &QComboBox::textActivated, this, [this](const QString& family) {
        WithCursor([&](QTextCursor& c) { editor_.SetFontName(c, family); });
        FillCharsets(family);
    });
    connect(cmbFontCharset, &QComboBox::activated, this, [this](int index) {
        if (!editor_.IgnoreChanges && index >= 0)
            editor_.charsetint = cmbFontCharset->itemData(index).toInt();
    });
    connect(cmbFontSize, &QComboBox::textActivated, this, [this](const QString& text) {
        // The box is rewritten with the size that was really applied, which the core returns.
        WithCursor([&](QTextCursor& c) { cmbFontSize->setEditText(editor_.FontSizeConfirm(c, text)); });
    });
    connect(ColorBtn_text, &QPushButton::clicked, this, [this] {
        const QColor colour = QColorDialog::getColor(editor_.selectedcolor, this);
        // A cancelled dialog gives an invalid colour and sends nothing. A valid one takes the same
        // message route as the spacing popup, so OnSpacingValue handles both.
        if (colour.isValid())
            kav::win::SendMessage(window_.handle(), WM_SPACING_VALUE,
                                  static_cast<kav::win::WParam>(SpacingKind::TextColour),
                                  static_cast<kav::win::LParam>(colour.rgb()));
    });
    connect(ToolB_LineSpacing, &QToolButton::clicked, this,
            [this] { OpenSpacing(SpacingKind::Line, ToolB_LineSpacing); });
    connect(ToolB_CharSpacing, &QToolButton::clicked, this,
            [this] { OpenSpacing(SpacingKind::Character, ToolB_CharSpacing); });
    connect(ToolB_NonChar, &QToolButton::toggled, this, [this](bool on) {
        // The marks are a display option of the document; no characters are added to the text, and
        // switching them off clears the option's flags.
        QTextOption option = rve->document()->defaultTextOption();
        option.setFlags(on ? QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators
                           : QTextOption::Flags());
        rve->document()->setDefaultTextOption(option);
    });
    // textEdited is emitted for typing but not for setText, so correcting the box below does not
    // call this handler again.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString shown = editor_.PageBoxChanged(text);
        if (shown != text) Edit1->setText(shown);
        ShowStatus();
    });
    // This catches typing, undo and other edits that do not pass through a core method. While
    // updateste is false, during a load, the signal is ignored and Show does the one refresh
    // itself.
    connect(rve->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!editor_.updateste) return;
        editor_.Refresh();
        ShowStatus();
    });
    connect(rve, &QTextEdit::cursorPositionChanged, this, [this] { ShowCaretStyle(); });
    // Character spacing applies to selected text only, so its button is disabled without a
    // selection.
    connect(rve, &QTextEdit::selectionChanged, this,
            [this] { ToolB_CharSpacing->setEnabled(rve->textCursor().hasSelection()); });
    if (editor_.OneLine()) {
        // One line: no alignment and no line spacing.
        for (QToolButton* b : {btnLeft, btnCenter, btnRight, ToolB_LineSpacing})
            b->setVisible(false);
    }
    // Values from the popup and the colour button arrive here, the kind in the first parameter and
    // the value in the second. Narrowing to 32 bits keeps the whole colour, which the core casts
    // back to QRgb.
    window_.Bind(WM_SPACING_VALUE, [this](kav::win::WParam kind, kav::win::LParam value) {
        WithCursor([&](QTextCursor& c) {
            editor_.OnSpacingValue(c, static_cast<SpacingKind>(kind), static_cast<int32_t>(value));
        });
        ShowStatus();
        return kav::win::LResult{0};
    });
}

TextPageEditorForm::~TextPageEditorForm() {
    rve->setDocument(nullptr);  // the document is the editor's
}

template <typename F>
void TextPageEditorForm::WithCursor(F&& apply) {
    // textCursor() returns a copy. Putting it back matters even when no text changed: with nothing
    // selected, a style lives only in the cursor and would be lost before the next typed
    // character.
    QTextCursor cursor = rve->textCursor();
    apply(cursor);
    rve->setTextCursor(cursor);
}

void TextPageEditorForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again; loading a second time would throw
    // away the edits made so far.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TextPageEditorForm::FormShow() {
    // Names that begin with @ are the rotated variants Windows lists for vertical writing, so they
    // are left out.
    for (const QString& family : QFontDatabase::families())
        if (!family.startsWith(QLatin1Char('@'))) cmbFont->addItem(family);
    // The pipe is set up before Show, because Show already sends the first page. A sink provided
    // by the opener takes precedence, and without a target window no pipe is made.
    if (!editor_.preview && ed_appwinhn != 0) {
        pipe_ = std::make_unique<kav::editors::textpreview::PreviewPipeClient>();
        const bool connected = pipe_->Connect(ed_appwinhn);
        // Not connected, pages are still rendered, and writes to the pipe show nothing.
        editor_.preview = [this](const QByteArray& png) { return pipe_->Write(png); };
        if (!connected) Inform(T("Not connected"));
    }
    // The language is chosen before Show, whose page count text is translated on the way.
    kav::win::SetTranslationLanguage(kav::foundation::LanguageCatalogCode(editor_.ed_language_id));
    // The Chinese family is used only when the catalogue is zh_cn and the font is installed; in
    // all other cases the name Tahoma is passed, installed or not.
    const bool chinese = kav::foundation::LanguageCatalogCode(editor_.ed_language_id) == "zh_cn" &&
                         QFontDatabase::hasFamily(QString::fromUtf8("宋体"));
    editor_.Show(chinese ? QString::fromUtf8("宋体") : QStringLiteral("Tahoma"));
    // Lines break where they will on the screen.
    if (editor_.OneLine()) {
        rve->setLineWrapMode(QTextEdit::NoWrap);
    } else {
        rve->setLineWrapMode(QTextEdit::FixedPixelWidth);
        // The wrap width is in pixels and does not follow the dialog's size: with the default
        // ed_showwidth of 128, lines break at 128 pixels.
        rve->setLineWrapColumnOrWidth(editor_.ed_showwidth);
    }
    setWindowTitle(editor_.ed_CaptionName);
    ShowCaretStyle();
    ShowStatus();
    rve->setFocus();
}

// A prompter supplied from outside takes the message; otherwise a Qt one lives just for this call.
// Warn works the same way.
void TextPageEditorForm::Inform(const QString& text) {
    if (prompter) {
        prompter->Inform(text.toStdString(), kav::win::_("Prompt"));
        return;
    }
    kav::win::QtPrompter own(this);
    own.Inform(text.toStdString(), kav::win::_("Prompt"));
}

void TextPageEditorForm::Warn(const QString& text) {
    if (prompter) {
        prompter->Warn(text.toStdString(), kav::win::_("Prompt"));
        return;
    }
    kav::win::QtPrompter own(this);
    own.Warn(text.toStdString(), kav::win::_("Prompt"));
}

// The core only changes its panel strings; the labels show them after this call, so handlers that
// can alter the page count end with it.
void TextPageEditorForm::ShowStatus() {
    for (int i = 0; i < 3; ++i)
        panels[i]->setText(editor_.StatusPanel(i));
}

void TextPageEditorForm::ShowCaretStyle() {
    editor_.FollowCaret(rve->textCursor());
    // This has to follow FollowCaret, which lowers the flag when it ends. Raised earlier, it would
    // be down again by now, and setChecked below would send bold, italic or underline back to the
    // text.
    editor_.IgnoreChanges = true;
    btnBold->setChecked(editor_.bold);
    btnItalic->setChecked(editor_.italic);
    btnUnderline->setChecked(editor_.underline);
    // Justified text matches none of the three, so all the alignment buttons are up.
    btnLeft->setChecked(editor_.alignment == Qt::AlignLeft);
    btnCenter->setChecked(editor_.alignment == Qt::AlignHCenter);
    btnRight->setChecked(editor_.alignment == Qt::AlignRight);
    // A family that is not installed (the default "Tahoma" on most Linux systems) is still the text's
    // font: the box names it rather than showing the first family of the list.
    if (!editor_.FontName.isEmpty() && cmbFont->findText(editor_.FontName) < 0)
        cmbFont->addItem(editor_.FontName);
    cmbFont->setCurrentText(editor_.FontName);
    FillCharsets(editor_.FontName);
    cmbFontSize->setEditText(QString::number(editor_.FontSize));
    ColorBtn_text->setStyleSheet(QStringLiteral("background-color: %1").arg(editor_.selectedcolor.name()));
    ToolB_CharSpacing->setEnabled(rve->textCursor().hasSelection());
    editor_.IgnoreChanges = false;
}

void TextPageEditorForm::FillCharsets(const QString& family) {
    // The flag is restored, not simply lowered, because there are two kinds of caller:
    // ShowCaretStyle still needs it raised afterwards, while the font box calls with it down.
    const bool ignoring = editor_.IgnoreChanges;
    editor_.IgnoreChanges = true;
    cmbFontCharset->clear();
    const std::vector<int32_t> charsets = FontCharsets(family);
    // The set's number travels as item data; the activated handler reads it back from there and
    // not from the visible name.
    for (int32_t number : charsets)
        cmbFontCharset->addItem(CharsetName(number), number);
    cmbFontCharset->setCurrentIndex(SelectedCharsetIndex(charsets, editor_.charsetint));
    kav::editors::celltable::AdjustComboDrop(cmbFontCharset);
    editor_.IgnoreChanges = ignoring;
}

void TextPageEditorForm::OpenSpacing(SpacingKind kind, QToolButton* button) {
    // While spacing_ is set, another click on either spacing button opens nothing.
    if (spacing_) return;
    spacing_ = new TfrmProgress(this);
    spacing_->style = kind;
    // The popup reports to this form's window, where the WM_SPACING_VALUE binding passes its
    // values to the core.
    spacing_->edithandle = window_.handle();
    spacing_->PopupAtControl(*button,
                             kind == SpacingKind::Line ? editor_.linespacingpo : editor_.charspacingpo);
    spacing_->update = true;
}

bool TextPageEditorForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmbFontSize || watched == cmbFontSize->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter applies the size and is consumed here, so the dialog does not also act on
                // it.
                WithCursor([&](QTextCursor& c) {
                    cmbFontSize->setEditText(editor_.FontSizeConfirm(c, cmbFontSize->currentText()));
                });
                return true;
            }
            // The paste shortcut is swallowed in the size box, so sizes are typed or chosen from
            // the list.
            if (key->matches(QKeySequence::Paste)) return true;
        } else if (event->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Opening the drop-down list also takes the focus, but with the popup reason, and does
            // not count as leaving; otherwise a half-typed size would be applied. The event still
            // goes on to the box.
            WithCursor([&](QTextCursor& c) { editor_.FontSizeLeave(c, cmbFontSize->currentText()); });
        }
    }
    // This stops line breaks typed into a one-line editor; for pasted text the core passes
    // OneLine() on to the paste routine.
    if (watched == rve && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::AltModifier) return true;  // any key with Alt is swallowed
        // A one-line document takes no line breaks.
        if (editor_.OneLine() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and the window's close button all end in done, so the save is placed here.
// A failed write is reported and the dialog still closes; the exception must not travel on into
// Qt's event handling.
void TextPageEditorForm::done(int result) {
    // Closing any way writes the document.
    try {
        editor_.Close();
    } catch (const std::exception& error) {
        QMessageBox::warning(this, T("Prompt"), QString::fromStdString(error.what()));
    }
    if (spacing_) spacing_->close();
    QDialog::done(result);
}

}  // namespace kav::editors::textedit
