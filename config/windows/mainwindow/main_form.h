#pragma once
// The parameter-setting window "Parameters Setting": the tree of pages on the left, the page of the
// selected node in the scroll box, the number of screens, the parameters archive, the read-back and
// the status bar of the worker's reports. Pages are made through the page table on first use.
#include <map>
#include <memory>
#include <vector>

#include <QDialog>

#include "config/windows/mainwindow/main_presenter.h"
#include "config/windows/pages/config_page.h"
#include "platform/win/messages.h"

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kav::cfgwin {

class Tfm_Main : public QDialog, public TConfigWindowHost {
  public:
    // `prompter` answers the window's questions and shows its messages; it outlives the window.
    Tfm_Main(api::LibraryState& state, win::Prompter& prompter, QWidget* parent = nullptr);
    // FormDestroy: the configuration is written.
    ~Tfm_Main() override;

    // UI thread only, like every field of the window.
    // The language index handed in by the export (0: the user's language); read when shown.
    int m_nLanguageID = 0;

    // The window's controls, named as in the form.
    QTreeWidget* tv_Main = nullptr;
    QScrollArea* scrlbx_Main = nullptr;
    QLabel* lbl_ScreenCount = nullptr;
    QComboBox* cbb_ScreenCount = nullptr;
    QPushButton* btn_ScreenCount = nullptr;
    QToolButton* mnbtn_ParsExportImport = nullptr;
    QAction* mntm_Export = nullptr;
    QAction* mntm_Import = nullptr;
    QPushButton* btn_ReadBackScreen = nullptr;
    QWidget* statusBar = nullptr;  // the status line: the report and the progress bar
    QLabel* stspnl_Status = nullptr;
    QProgressBar* prgrsbr_Progress = nullptr;
    QTimer* tmr_OpenPlayStatus = nullptr;  // 320 ms, single shot, started when a preview closes

    TMainPresenter& presenter() { return presenter_; }
    // The page shown in the scroll box (a plain label for a kind without a page); null before any.
    QWidget* ShownPage() const;
    // The page object of a kind when it was made.
    TConfigPage* PageOf(TConfigPageKind kind) const;

    // TConfigWindowHost
    void InitTreeviewNodes() override;
    void RefreshScreenNodes() override;
    void SetScreenCountEnabled(bool enabled) override;
    void SetScreenCount(int count) override;
    win::WindowHandle ReportWindow() const override { return window_.handle(); }
    void ShowStatus(const std::string& text, int percent) override;
    int LanguageId() const override { return languageId_; }
    void PreviewWindowClosed() override;
    void OnPageRequestFinished() override;

    // The screen-count drop-down as the sending device allows.
    void ApplyScreenCountEnabled();
    // The 0-based screen of a screen node or of a node under one; -1 for the others.
    int GetScreenNo(const QTreeWidgetItem* item) const;

    // The handlers, also for tests.
    void btn_ScreenCountClick();
    void mntm_ExportClick();
    void mntm_ImportClick();
    void btn_ReadBackScreenClick();
    void OnSendStatus(win::WParam kind, win::LParam id);
    void tmr_OpenPlayStatusTimer();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void FormShow();
    void TranslateForm();
    void tv_MainChange(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void ShowPage(const TSelectAction& action);
    QWidget* PageWidget(TConfigPageKind kind, bool& created);
    void SelectFirstNode();
    void ApplyColour(TMainStatusColor colour);
    // Makes the window tall enough for the shown page to need no scrolling, within the screen's
    // available height, unless the operator has sized the window himself; never makes it shorter.
    void FitHeightToShownPage();
    void FitHeightToShownPageSoon();
    // The tallest the window's inside may be on its screen: the available height less the frame.
    int AvailableInsideHeight() const;
    // Moves the window up where its frame reaches below the screen's available area.
    void KeepFrameOnScreen();
    const TMainNode* NodeOf(const QTreeWidgetItem* item) const;

    // All owned by the UI thread.
    api::LibraryState& state_;
    win::Prompter& prompter_;
    TMainPresenter presenter_;
    TConfigPageContext context_;
    int languageId_ = 1;
    bool shownOnce_ = false;
    // The height the window last gave itself; another height is the operator's (or the window
    // manager's) choice, which the window then keeps.
    int ownHeight_ = 0;
    std::vector<TMainNode> nodes_;
    QStackedWidget* pages_ = nullptr;  // inside the scroll box
    QWidget* notAvailable_ = nullptr;  // the label shown for a kind without a page
    std::map<TConfigPageKind, std::unique_ptr<TConfigPage>> pageObjects_;
    win::MessageWindow window_;  // receives message 1124
};

// Led_Config: creates the window with the language, shows it modally and frees it; does nothing while
// one is open.
void ShowConfigWindow(api::LibraryState& state, int languageId);
bool ConfigWindowOpen();

}  // namespace kav::cfgwin
