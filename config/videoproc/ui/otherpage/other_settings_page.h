#pragma once
// The console's "Other setting" page (rztbsht_Other): on-screen language, factory reset, switch mode,
// monitor output, sending-card type, output state, test patterns and the boot logo, over the page's
// two presenters. (The VGA and calibration panels are the input source page's, vgapanel/; the
// wireless screen switch is the option tab's, wireless_screen_panel.h.)
#include <QWidget>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "config/videoproc/ui/otherpage/boot_logo_presenter.h"
#include "config/videoproc/ui/otherpage/other_settings_presenter.h"
#include "config/videoproc/ui/widgets/page_texts.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kav::vp {

// Which groups of the page the console's feature enabling allows.
struct TQIVOtherEnabled {
    bool other = false;   // language, reset, switch mode, monitor, card type, test pattern
    bool output = false;  // the output state
    bool logo = false;
};

class TQIVOtherPage : public QWidget {
  public:
    // `enabled`: asked while the page is shown; may be empty (everything enabled).
    TQIVOtherPage(TQIVPageEnvironment env, std::function<TQIVOtherEnabled()> enabled,
                  QWidget* parent = nullptr);

    TQIVOtherPresenter& presenter() { return other_; }
    TQIVBootLogoPresenter& logo() { return logo_; }

    // Controls (owned by the page's widget tree).
    QComboBox* cbb_Other_Language = nullptr;
    QComboBox* cbb_Other_SwitchEffect = nullptr;
    QComboBox* cbb_Other_PreMonitor = nullptr;
    QComboBox* cbb_Other_DVIOutput = nullptr;
    QComboBox* cbb_Other_Output_Status = nullptr;
    QPushButton* rzbtbtn_Other_Factory = nullptr;
    QToolButton* btn_Other_Testpattern = nullptr;
    QComboBox* cbb_Other_LOGOType = nullptr;
    QWidget* pnl_Other_LOGO_File = nullptr;
    QLineEdit* edt_Other_LOGO_File = nullptr;
    QPushButton* rzbtbtn_Other_LOGO_Open = nullptr;
    QPushButton* rzbtbtn_Other_LOGO_Send = nullptr;
    QLabel* img_Other_LOGO = nullptr;
    QLabel* lbl_Other_LOGO_Prompt = nullptr;
    QGroupBox* grp_Other = nullptr;
    QGroupBox* grp_LOGO = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QComboBox* AddList(QWidget* parent, const char* name, std::span<const char* const> items,
                       TQIVOtherSetting setting);
    QPushButton* AddButton(QWidget* parent, const char* name, const char* text);
    // A control with its caption in a grid: shown and hidden together.
    void AddRow(QGridLayout* grid, const char* caption, QWidget* control);
    void SetRowVisible(QWidget* control, bool visible);
    void Sync();
    void ShowView();
    void ShowLogo();
    void OpenLogoFile();

    // User-interface thread.
    TQIVOtherPresenter other_;
    TQIVBootLogoPresenter logo_;
    std::function<TQIVOtherEnabled()> enabled_;
    bool filling_ = false;  // controls are being written: their handlers do nothing
    TQIVPageTexts texts_;
    std::vector<std::pair<QWidget*, QLabel*>> rows_;  // control, caption
};

}  // namespace kav::vp
