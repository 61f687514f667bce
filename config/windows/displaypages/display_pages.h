#pragma once
// The display-parameter pages of a screen ("Display parameter configuration"): one page for the
// normal display mode, one for high refresh and one for high refresh with Silan driver chips, each
// editing the screen's display parameters (and the driver chip's registers in high refresh) with the
// values derived from them, the send to the cards and the save to flash. The page kind of the window
// holds the three and shows the one the screen takes.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "config/windows/displaypages/display_page_presenter.h"
#include "config/windows/pages/config_page.h"

class QFormLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace kav::cfgwin {

class TGammaCurveView;

// What the three pages share: the title, the edited values, the derived values, Send, Save and the
// status lines.
class TDisplayParameterPageBase : public QWidget {
  public:
    TDisplayParameterPageBase(TDisplayPageVariant variant, const TConfigPageContext& context,
                              QWidget* parent);

    void OnSendStatus(win::LParam id);
    bool CanLeave();
    TDisplayPagePresenter& presenter() { return presenter_; }
    // The editor of a row (a QLineEdit, QComboBox, QCheckBox or QLabel); null for an unknown key.
    QWidget* Editor(const std::string& key) const;
    // Loads the custom gamma curve of a file, as "Load curve..." does with the file chosen; the
    // refusal shows on the status line.
    void LoadCustomGammaFile(const QString& path);
    // Saves the custom gamma curve to a file, as "Save curve..." does with the file chosen; the
    // outcome shows on the status line.
    void SaveCustomGammaFile(const QString& path);
    // "Chip defaults" of the Silan page: asks, then loads the driver chip's defaults into the page.
    void LoadChipDefaults();

    // The page's controls (UI thread).
    QLabel* lbl_Title = nullptr;
    QGridLayout* grid_Values = nullptr;
    QGroupBox* grp_Registers = nullptr;
    QGridLayout* grid_Registers = nullptr;
    QFormLayout* form_Derived = nullptr;
    QGroupBox* grp_CustomGamma = nullptr;  // shown with the advanced gamma's custom curve
    TGammaCurveView* view_CustomGamma = nullptr;
    QLabel* lbl_CustomGammaFile = nullptr;
    QPushButton* btn_LoadGamma = nullptr;
    QPushButton* btn_SaveGamma = nullptr;
    QPushButton* btn_ChipDefaults = nullptr;  // the Silan page's, in the chip's group
    QLabel* lbl_Changes = nullptr;
    QPushButton* btn_Send = nullptr;
    QPushButton* btn_Save = nullptr;
    QLabel* lbl_Status = nullptr;

  protected:
    void Fill(int screenIndex);

  private:
    void BuildEditors();
    void Refresh(const QWidget* typing);
    // The derived values' rows: a caption and a value each.
    void ShowDerived(const std::vector<std::pair<std::string, std::string>>& derived);
    void OnSend(bool save);

    // UI thread only.
    const TDisplayPageVariant variant_;
    TConfigPageContext context_;
    TDisplayPagePresenter presenter_;
    std::map<std::string, QWidget*> editors_;  // owned by the page's layouts
    bool filling_ = false;
    std::string shownError_;  // the refusal the status line shows, if any
};

class Tfrm_Display_Parameter : public TDisplayParameterPageBase {
  public:
    Tfrm_Display_Parameter(const TConfigPageContext& context, QWidget* parent = nullptr)
        : TDisplayParameterPageBase(TDisplayPageVariant::Normal, context, parent) {}
    void InitFrameInfo(int nScreenOrd) { Fill(nScreenOrd); }
};

class Tfrm_Display_Parameter_HR : public TDisplayParameterPageBase {
  public:
    Tfrm_Display_Parameter_HR(const TConfigPageContext& context, QWidget* parent = nullptr)
        : TDisplayParameterPageBase(TDisplayPageVariant::HighRefresh, context, parent) {}
    void InitFrameInfo(int nScreenOrd) { Fill(nScreenOrd); }
};

class Tfrm_Display_Parameter_Silan : public TDisplayParameterPageBase {
  public:
    Tfrm_Display_Parameter_Silan(const TConfigPageContext& context, QWidget* parent = nullptr)
        : TDisplayParameterPageBase(TDisplayPageVariant::Silan, context, parent) {}
    void InitFrameInfo_Silan(int nScreenOrd) { Fill(nScreenOrd); }
};

// The window's display-parameter page: each of the three made on first use and kept.
class TDisplayParameterPages : public TConfigPage {
  public:
    TDisplayParameterPages(const TConfigPageContext& context, QWidget* parent = nullptr);

    // Shows the page the screen takes, filled for it; a setting without a page shows nothing new.
    void InitFrameInfo(int screenIndex) override;
    void OnSendStatus(win::LParam id) override;
    bool CanLeave() override;

    // The three pages, made on first use and owned by the page (UI thread).
    Tfrm_Display_Parameter* frm_Display_Parameter = nullptr;
    Tfrm_Display_Parameter_HR* frm_Display_Parameter_HR = nullptr;
    Tfrm_Display_Parameter_Silan* frm_Display_Parameter_Silan = nullptr;
    // The page shown; null before the first.
    TDisplayParameterPageBase* Shown() const;

  private:
    // UI thread only.
    TConfigPageContext context_;
    QStackedWidget* stack_ = nullptr;
};

std::unique_ptr<TConfigPage> MakeDisplayParameterPage(const TConfigPageContext& context, QWidget* parent);

}  // namespace kav::cfgwin
