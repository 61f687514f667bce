#pragma once
// The "Receiver card connection" page of the parameter-setting window: for one screen, the standard
// grid of receiving cards with its routing tools or the complex card list, copy screens, the per-card
// dialogs, the connection diagram on the LED screen, and the loads into the cards.
#include <array>
#include <memory>
#include <optional>

#include "config/windows/pages/config_page.h"
#include "config/windows/rxcconnection/rxc_connection_presenter.h"
#include "config/windows/rxcparameters/rxc_parameters_presenter.h"

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QGroupBox;

namespace kav::win {
class QtPrompter;
}

namespace kav::cfgwin {

class TStandardGridView;
class Tfm_PreviewScreen;

class Tfrm_Rxcs_Connection : public TConfigPage, public TComplexListHost {
  public:
    Tfrm_Rxcs_Connection(const TConfigPageContext& context, QWidget* parent = nullptr);
    ~Tfrm_Rxcs_Connection() override;

    void InitFrameInfo(int screenIndex) override;
    // Closes the connection diagram before another page shows or the window closes.
    bool CanLeave() override;

    TRxcConnectionPresenter& presenter() { return *presenter_; }

    // Called by the receiving-card parameters dialog.
    void Complex_AddRxcGrid(const cfg::TRxc& rxc) override;
    void Complex_ModiRxcGrid(int index, const cfg::TRxc& rxc) override;
    void ConnectionChanged() override;
    // Shows, refreshes or closes the connection diagram on the LED screen.
    void ConnectionGUIChange();
    Tfm_PreviewScreen* PreviewWindow() const { return preview_.get(); }

    // The page's controls, named as in the form.
    QLabel* lbl_Caption = nullptr;
    QRadioButton* radbtn_Standard = nullptr;
    QRadioButton* radbtn_Complex = nullptr;
    QCheckBox* chk_ConnectionGUI = nullptr;
    QCheckBox* chk_CopyScreenEnable = nullptr;
    QSpinBox* rzspnedt_CopyScreenCount = nullptr;
    QLabel* lbl_Screens = nullptr;
    QStackedWidget* pnl_Panels = nullptr;
    // standard panel
    QSpinBox* rzspnedt_X = nullptr;
    QSpinBox* rzspnedt_Y = nullptr;
    QSpinBox* rzspnedt_ColCount = nullptr;
    QSpinBox* rzspnedt_RowCount = nullptr;
    std::array<QToolButton*, 10> spnbtn_Patterns{};  // R_B_Z .. L_R_ZF
    QToolButton* spnbtn_Custom = nullptr;
    QToolButton* spnbtn_Undo = nullptr;
    QToolButton* spnbtn_Redo = nullptr;
    QToolButton* spnbtn_Help = nullptr;
    QCheckBox* chk_ConnectLine = nullptr;
    TStandardGridView* advstrngrd_Standard = nullptr;
    QSpinBox* rzspnedt_RxcCardNo = nullptr;
    QSpinBox* rzspnedt_RxcWidth = nullptr;
    QSpinBox* rzspnedt_RxcHeight = nullptr;
    QToolButton* spnbtn_SameWidth = nullptr;
    QToolButton* spnbtn_SameHeight = nullptr;
    QToolButton* spnbtn_ChMux = nullptr;
    QToolButton* spnbtn_Offset = nullptr;
    QCheckBox* chk_RxcEmpty = nullptr;
    QGroupBox* grp_Txc = nullptr;
    QGroupBox* grp_Port = nullptr;
    std::array<QToolButton*, 4> spnbtn_Txc{};
    std::array<QToolButton*, 4> spnbtn_Port{};
    QPushButton* btn_GUI = nullptr;
    QLabel* lbl_Info = nullptr;
    QLabel* img_Info = nullptr;
    // complex panel
    QTableWidget* advstrngrd_Complex = nullptr;
    QPushButton* btn_Complex_Add = nullptr;
    QPushButton* btn_Complex_Edit = nullptr;
    QPushButton* btn_Complex_Delete = nullptr;
    QPushButton* btn_Clear = nullptr;
    QLabel* lbl_ComplexInfo = nullptr;
    QLabel* img_ComplexInfo = nullptr;
    // tool bar
    QPushButton* btn_Setup = nullptr;
    QToolButton* Menubtn_Setup = nullptr;
    QMenu* pm_Setup = nullptr;
    QLabel* lbl_Skip = nullptr;
    QSpinBox* rzspnedt_SkipRxc = nullptr;
    QLabel* lbl_Cards = nullptr;
    QPushButton* btn_AllScreen = nullptr;
    QToolButton* btn_RxcSetup = nullptr;
    QMenu* pm_Rxc = nullptr;

    // The dialogs of the selected card.
    void spnbtn_ChMuxClick();
    void spnbtn_OffsetClick();
    void btn_GUIClick();
    void btn_Complex_AddClick();
    void btn_Complex_EditClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void MakePresenter();
    void BuildStandardPanel();
    void BuildComplexPanel();
    void BuildToolBar();
    void Connect();
    void Translate();
    // Every control from the presenter, without running their handlers.
    void Refresh();
    void RefreshGrid();
    void RefreshCardBox();
    void RefreshComplex();
    void RefreshMenus();
    // Which size boxes a load check colours.
    enum class TBoxColouring { None, Both, Width, Height };
    void RefreshInfo(const cfg::TLoadCheck& check, TBoxColouring colouring);
    void GridReleased(QMouseEvent* event);
    void ShowDiagram();
    void CloseDiagram();
    void AfterChange();
    win::WindowHandle ReportWindow() const;

    // All owned by the UI thread.
    TConfigPageContext context_;
    std::unique_ptr<win::QtPrompter> ownPrompter_;  // when the library gives none
    win::Prompter* prompter_ = nullptr;             // the library's, or ownPrompter_
    std::unique_ptr<TRxcConnectionPresenter> presenter_;
    // The configuration and scan library the presenter was made for (the window may replace them).
    const cfg::TTx* madeForTx_ = nullptr;
    const cfg::ScanJson* madeForScans_ = nullptr;
    std::unique_ptr<Tfm_PreviewScreen> preview_;
    bool refreshing_ = false;
};

// The page's maker for the page table.
std::unique_ptr<TConfigPage> MakeRxcConnectionPage(const TConfigPageContext& context, QWidget* parent);

}  // namespace kav::cfgwin
