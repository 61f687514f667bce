#pragma once
// The output swap dialog "Output swap": the 32-entry channel map of one receiving card typed as a
// table, and whether every card of the screen takes it.
#include <QDialog>

#include "config/windows/channelmapping/channel_mapping_presenter.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace kav::cfgwin {

class Tfm_Rxc_ChMux : public QDialog {
  public:
    // `m_Rxc`'s map is written by OK only; the screen and card outlive the dialog.
    Tfm_Rxc_ChMux(const cfg::TScreen& m_Screen, cfg::TRxc& m_Rxc, win::Prompter& prompter,
                  QWidget* parent = nullptr);

    bool m_bApplyAll() const { return applyAll_; }

    QTableWidget* advstrngrd_ChMux = nullptr;
    QCheckBox* chk_ApplyAll = nullptr;
    QPushButton* btn_OK = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void btn_OKClick();

    // All owned by the UI thread.
    const cfg::TScreen& screen_;
    cfg::TRxc& card_;
    cfg::TRxc copy_;  // the table works on a copy whose map only goes back
    TChannelMappingPresenter table_;
    bool applyAll_ = false;
};

}  // namespace kav::cfgwin
