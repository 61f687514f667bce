#pragma once
// The text page editor windows: TFrm_edittxtf (multi-line), TFrm_edittxts (single line) and
// TFrm_edittxtsVti (vertical single line). The document in a black text view (wrapped at the page
// width, or one unwrapped line), the tool bar of fonts, styles, alignment, colour and spacings, the
// page box and the status bar. The logic is the editor presenter's; the form keeps the caret in step.
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

#include "platform/win/messages.h"
#include "platform/win/prompt.h"
#include "player/editors/textedit/multiline_editor.h"
#include "player/editors/textedit/singleline_editor.h"
#include "player/editors/textedit/spacing_popup.h"
#include "player/editors/textpreview/preview_pipe.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace kav::editors::textedit {

class TextPageEditorForm : public QDialog {
  public:
    // `editor` outlives the form.
    TextPageEditorForm(PageEditorCore& editor, QWidget* parent);
    ~TextPageEditorForm() override;

    // The opener sets core().ed_* (and, to show elsewhere than the pipe, core().preview) first.
    PageEditorCore& core() { return editor_; }
    // The renderer's message window whose preview pipe gets the pages (0: none).
    kav::win::WindowHandle ed_appwinhn = 0;
    // The Open command's file dialog; replaced in tests.
    std::function<QString()> chooseFile;
    // Shows the editor's messages ("Not connected", a Word file that cannot be read); the opener's,
    // or message boxes of the editor's own when null.
    kav::win::Prompter* prompter = nullptr;

    QTextEdit* rve = nullptr;
    QToolButton* btnNew = nullptr;
    QToolButton* btnOpen = nullptr;
    QToolButton* btnBold = nullptr;
    QToolButton* btnItalic = nullptr;
    QToolButton* btnUnderline = nullptr;
    QToolButton* btnLeft = nullptr;
    QToolButton* btnCenter = nullptr;
    QToolButton* btnRight = nullptr;
    QComboBox* cmbFont = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QComboBox* cmbFontCharset = nullptr;
    QPushButton* ColorBtn_text = nullptr;
    QToolButton* ToolB_LineSpacing = nullptr;
    QToolButton* ToolB_CharSpacing = nullptr;
    QToolButton* ToolB_NonChar = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* panels[3] = {};

    // The open spacing popup, or nullptr.
    TfrmProgress* SpacingPopup() const { return spacing_; }
    // Closing any way writes the document.
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormShow();
    void Inform(const QString& text);
    void Warn(const QString& text);
    void ShowStatus();
    void ShowCaretStyle();
    // Refills the charset list with the charsets the font offers.
    void FillCharsets(const QString& family);
    void OpenSpacing(SpacingKind kind, QToolButton* button);
    template <typename F>
    void WithCursor(F&& apply);

    // --- UI thread only
    PageEditorCore& editor_;
    kav::win::MessageWindow window_;
    std::unique_ptr<kav::editors::textpreview::PreviewPipeClient> pipe_;
    QPointer<TfrmProgress> spacing_;
    bool shown_ = false;
};

// Holds the presenter so that it is made before the form that uses it.
template <typename Editor>
struct EditorHolder {
    explicit EditorHolder(PageEditorCore::Translate translate) : held(std::move(translate)) {}
    Editor held;
};

class TFrm_edittxtf : private EditorHolder<MultiLineEditor>, public TextPageEditorForm {
  public:
    explicit TFrm_edittxtf(QWidget* parent = nullptr);
    MultiLineEditor& editor() { return held; }
};

class TFrm_edittxts : private EditorHolder<SingleLineEditor>, public TextPageEditorForm {
  public:
    explicit TFrm_edittxts(QWidget* parent = nullptr);
    SingleLineEditor& editor() { return held; }
};

// The vertical single-line editor: the single-line editor laid out down the column.
class TFrm_edittxtsVti : public TFrm_edittxts {
  public:
    explicit TFrm_edittxtsVti(QWidget* parent = nullptr);
};

}  // namespace kav::editors::textedit
