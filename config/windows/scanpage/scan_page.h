#pragma once
// The scan page of a screen ("Scan configuration"): the screen's scan settings, the scan classes and
// the scans of the chosen class in the scan library, what the chosen scan sets, "Save as scan mode",
// and the send of the scan setup. Shift+Alt+D on the list opens the raw-command console.
#include <memory>

#include "config/windows/pages/config_page.h"
#include "config/windows/scanpage/scan_page_presenter.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QListWidget;
class QPushButton;

namespace kav::cfgwin {

class Tfrm_Scan_Mode : public TConfigPage {
  public:
    Tfrm_Scan_Mode(const TConfigPageContext& context, QWidget* parent = nullptr);

    void InitFrameInfo(int screenIndex) override;
    void OnSendStatus(win::LParam id) override;

    // The page's controls, named as in the form (UI thread).
    QLabel* lbl_Screen = nullptr;
    QFormLayout* settings = nullptr;
    QComboBox* cbb_ScanClass = nullptr;
    QListWidget* lst_ScanList = nullptr;
    QLabel* lbl_ScanSource = nullptr;  // in the list: where the scans come from, while the class has none
    QFormLayout* scanSets = nullptr;
    QPushButton* btn_SaveAsScan = nullptr;
    QPushButton* btn_Send = nullptr;
    QPushButton* btn_Save = nullptr;
    QLabel* lbl_Status = nullptr;

    TScanPagePresenter& presenter() { return presenter_; }

  private:
    void Show(const TScanPageView& view);
    void SaveAsScanMode();

    // UI thread only.
    TConfigPageContext context_;
    TScanPagePresenter presenter_;
    bool filling_ = false;
};

std::unique_ptr<TConfigPage> MakeScanModePage(const TConfigPageContext& context, QWidget* parent);

}  // namespace kav::cfgwin
