#pragma once
// TfrmGridEdit ("Table Editor"): the table in a text view, its tool bar, page box and status bar,
// and the dialogs it opens. The logic is GridEditor's; this form keeps the view's caret and the
// presenter's in step and turns clicks into its calls.
#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/win/prompt.h"
#include "player/editors/celltable/grid_editor.h"
#include "player/editors/textpreview/preview_pipe.h"

class QBoxLayout;
class QLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QTimer;
class QToolButton;

namespace kav::editors::celltable {

class GridTextView;

class TfrmGridEdit : public QDialog {
  public:
    // The opener sets editor().ed_* (and, to show elsewhere than the pipe, editor().preview) and
    // ed_appwinhn before calling exec(); `prompter` shows the save failure.
    explicit TfrmGridEdit(kav::win::Prompter& prompter, QWidget* parent = nullptr);
    ~TfrmGridEdit() override;

    GridEditor& editor() { return editor_; }
    // The renderer's message window whose preview pipe gets the pages (0: none).
    kav::win::WindowHandle ed_appwinhn = 0;
    // Runs the editor's showing steps; exec() calls it when the window first shows.
    void FormShow();

    QToolButton* Button(const std::string& name) const;
    QTextEdit* RVE() const;
    QComboBox* cmbFont = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QLineEdit* TntEdit8 = nullptr;  // "Page Index"
    QLabel* StatusPanel[3] = {};
    QTimer* Timer1 = nullptr;

    // Picks the workbook for "Open"; a test replaces the file dialog.
    std::function<std::filesystem::path()> chooseWorkbook;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void BuildToolBar(QBoxLayout* layout);
    QToolButton* AddButton(QLayout* row, const char* name, const char* hint, std::function<void()> click);
    // After a command of the presenter: the view takes its caret, the tool bar its state.
    void Sync();
    void RefreshToolbar();
    // The font, size, style toggles and alignment buttons follow the caret.
    void FollowCaret();
    void SendColor(GridColorTarget target, QColor initial);
    void PlaceDialog(QWidget& dialog, int top) const;
    void OpenNewTable();
    void OpenWorkbook();
    void OpenProperty();
    void OpenSplit();
    void OpenBorderPopup();

    // --- UI thread only
    kav::win::Prompter& prompter_;
    GridEditor editor_;
    GridTextView* view_ = nullptr;
    std::map<std::string, QToolButton*> buttons_;
    bool shown_ = false;
    bool dialogOpen_ = false;  // one new-table or property dialog at a time
    std::unique_ptr<kav::editors::textpreview::PreviewPipeClient> pipe_;
};

}  // namespace kav::editors::celltable
