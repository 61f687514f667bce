#pragma once
// TFrm_edittxtf: the multi-line text page editor window. The document in a black text view wrapped
// at the page width, the tool bar of fonts, styles, alignment, colour and spacings, the page box and
// the status bar. The logic is MultiLineEditor's; the form keeps the view's caret in step with it.
#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

#include "platform/win/messages.h"
#include "player/editors/textedit/multiline_editor.h"
#include "player/editors/textedit/spacing_popup.h"
#include "player/editors/textpreview/preview_pipe.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;

namespace kav::editors::textedit {

class TFrm_edittxtf : public QDialog {
  public:
    explicit TFrm_edittxtf(QWidget* parent = nullptr);
    ~TFrm_edittxtf() override;

    // The opener sets editor().ed_* (and, to show elsewhere than the pipe, editor().preview) first.
    MultiLineEditor& editor() { return editor_; }
    // The renderer's message window whose preview pipe gets the pages (0: none).
    kav::win::WindowHandle ed_appwinhn = 0;
    // The Open command's file dialog; replaced in tests.
    std::function<QString()> chooseFile;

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
    void ShowStatus();
    void ShowCaretStyle();
    void OpenSpacing(SpacingKind kind, QToolButton* button);
    template <typename F>
    void WithCursor(F&& apply);

    // --- UI thread only
    MultiLineEditor editor_;
    kav::win::MessageWindow window_;
    std::unique_ptr<kav::editors::textpreview::PreviewPipeClient> pipe_;
    QPointer<TfrmProgress> spacing_;
    bool shown_ = false;
};

}  // namespace kav::editors::textedit
