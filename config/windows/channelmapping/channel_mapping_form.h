#pragma once
// The data-group expansion dialog "Symmetrical/Data group expansion(Front view screen)" of one
// receiving card: standard (graphical) and complex mode over TChannelMappingPresenter.
#include <array>

#include <QDialog>

#include "config/windows/channelmapping/channel_mapping_presenter.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QWidget;

namespace kav::cfgwin {

class Tfm_Rxc_ChMux_GUI : public QDialog {
  public:
    explicit Tfm_Rxc_ChMux_GUI(win::Prompter& prompter, QWidget* parent = nullptr);
    ~Tfm_Rxc_ChMux_GUI() override;

    // Inputs before each show; `m_Rxc` is written only by OK.
    void SetInputs(const cfg::TScreen* m_Screen, const cfg::ScanJson& m_ScanObj, cfg::TRxc* m_Rxc);
    // The result: apply the settings to every card of the screen.
    bool m_bApplyAll() const { return presenter_.ApplyAll(); }
    TChannelMappingPresenter& presenter() { return presenter_; }

    // The dialog's controls, named as in the form.
    QComboBox* cbb_ControllerType = nullptr;
    QSpinBox* rzspnedt_PinNumber = nullptr;
    QSpinBox* rzspnedt_DataArrayNumber = nullptr;
    QCheckBox* chk_ReverseChannel = nullptr;
    QComboBox* cbb_Output = nullptr;
    QGroupBox* grp_OutputParas = nullptr;
    std::array<QLabel*, 8> lbl_Output{};
    std::array<QSpinBox*, 8> rzspnedt_Output{};
    QLabel* lbl_SplitInfo = nullptr;
    QLabel* lbl_OutputGroupInfo = nullptr;
    QLineEdit* edt_CardWidth = nullptr;
    QLineEdit* edt_CardHeight = nullptr;
    QLineEdit* edt_ScanMode = nullptr;
    QLineEdit* edt_Cableorder = nullptr;
    QRadioButton* radbtn_Graphical = nullptr;
    QRadioButton* radbtn_Advanced = nullptr;
    QStackedWidget* pgcntrl_ChMux = nullptr;
    QTableWidget* advstrngrd_OutputSwap = nullptr;
    QLabel* img_CableOrder = nullptr;  // the cascade direction's arrow
    QGroupBox* grp_InterfaceNum = nullptr;
    std::array<QToolButton*, 16> btn_PinJ{};
    QWidget* pnl_Interfacechannel = nullptr;
    std::array<QToolButton*, 4> btn_DataArray{};
    QPushButton* btn_GraphicalReset = nullptr;
    QPushButton* btn_QuickSort = nullptr;
    QLabel* lbl_CheckMessage = nullptr;
    QLabel* lbl_Versionprompt = nullptr;
    QTableWidget* advstrngrd_ChMux = nullptr;
    QCheckBox* chk_AdvancedReverseOrder = nullptr;
    QCheckBox* chk_OddEven = nullptr;
    QCheckBox* chk_Custom = nullptr;
    QPushButton* btn_AdvancedReset = nullptr;
    QCheckBox* chk_ApplyAll = nullptr;
    QPushButton* btn_OK = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // The form's parts: the card's data-group widths, the two pages of the mapping, the handlers.
    void BuildDoorGroup();
    QWidget* BuildGraphicalPage();
    QWidget* BuildAdvancedPage();
    void Connect();
    void Translate();
    // Every control from the presenter, without running their handlers.
    void Refresh();
    void RefreshGrid();
    void RefreshTable();
    void ReadTable();
    void btn_OKClick();

    // All owned by the UI thread.
    TChannelMappingPresenter presenter_;
    bool refreshing_ = false;
};

}  // namespace kav::cfgwin
