#pragma once
// TFrm_FlashTextEdit: the modal flash-text editor. A tool bar of bold, italic, alignment, character
// spacing, text and background colours, font name and size, effect, speed and hold; the live preview
// of the effect movie at the show size in a scrolling panel; and the text box. The logic is
// FlashTextEditor's; closing the window any way saves the list.
#include <QDialog>
#include <QPointer>

#include "platform/win/messages.h"
#include "player/editors/flashtext/flash_text_editor.h"
#include "player/editors/textedit/spacing_popup.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolButton;

namespace kav::editors::flashtext {

class TFrm_FlashTextEdit : public QDialog {
  public:
    explicit TFrm_FlashTextEdit(QWidget* parent = nullptr);
    ~TFrm_FlashTextEdit() override;

    // The opener sets editor().ed_* before showing and reads ed_stunt, ed_speed, ed_staytime after.
    FlashTextEditor& editor() { return editor_; }
    // Closing any way saves the list (a failure is reported, the window still closes).
    void done(int result) override;

    QToolButton* btnBold = nullptr;
    QToolButton* btnItalic = nullptr;
    QToolButton* btnLeft = nullptr;
    QToolButton* btnCenter = nullptr;
    QToolButton* btnRight = nullptr;
    QToolButton* ToolB_CharSpacing = nullptr;
    QPushButton* ColorBtn_text = nullptr;
    QPushButton* ColorBtn_textback = nullptr;
    QComboBox* cmbFont = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QComboBox* cmb_stunt = nullptr;
    QComboBox* cmb_speed = nullptr;
    QSpinBox* SpEdtDelay = nullptr;
    QScrollArea* Pnl_flash = nullptr;
    QLabel* flashView = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QTimer* timer = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    FlashTextEditorHost EditorHost();
    void FormShow();
    void ShowAttributes();
    void ShowFrame();
    void Render(const std::function<void()>& change);

    // --- UI thread only
    FlashTextEditor editor_;
    kav::win::MessageWindow window_;
    QPointer<kav::editors::textedit::TfrmProgress> spacing_;
    QTimer* previewClock_ = nullptr;
    bool shown_ = false;
    bool closed_ = false;
    bool filling_ = false;  // controls being filled: their change signals are ignored
};

}  // namespace kav::editors::flashtext
