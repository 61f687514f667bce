#pragma once
// The console's "Effect setting" page (rztbsht_Effect): the picture values and the audio of the
// current device as spin edits paired with track bars, and the colour temperature and audio lists,
// over the effects presenter. The page polls the presenter's repeat timers from its event loop.
#include <QWidget>
#include <array>
#include <functional>

#include "config/videoproc/ui/effects/effects_presenter.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QSlider;
class QTimer;

namespace kav::vp {

class TQIVRepeatPump;
class TRzSpinEditEx;

// Which groups of the page the console's feature enabling allows.
struct TQIVEffectsEnabled {
    bool effect = false;
    bool audio = false;
};

class TQIVEffectsPage : public QWidget {
  public:
    // `enabled`: asked each time the page is shown; may be empty (everything enabled).
    TQIVEffectsPage(TQIVEffectsEnvironment env, std::function<TQIVEffectsEnabled()> enabled,
                    QWidget* parent = nullptr);

    // The ranges from the profile and the values from the current device, with the change handlers
    // detached; the texts in the current language.
    void Reload();
    TQIVEffectsPresenter& presenter() { return presenter_; }

    // Controls (owned by the page's widget tree). The VGA start edits live on the source page.
    std::array<TRzSpinEditEx*, kQIVRepeatValueCount> spinEdits{};  // RzSpinEditEx_Effect_*
    std::array<QSlider*, kQIVRepeatValueCount> trackBars{};        // advtrckbr_Effect_*; none for Dycontrast
    QComboBox* cbb_Effect_ColorTemp_Type = nullptr;
    QComboBox* cbb_Effect_Audio_Status = nullptr;
    QGroupBox* grp_Picture = nullptr;
    QGroupBox* grp_Audio = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void AddValue(QGridLayout* grid, int row, TQIVRepeatValue value, const char* label, bool track);
    void ShowView();
    void Translate();
    // While shown: the enabling and the values follow the console (a request running, a device
    // read back or chosen) without the console calling the page.
    void Sync();

    // User-interface thread.
    TQIVEffectsPresenter presenter_;
    std::function<TQIVEffectsEnabled()> enabled_;
    TQIVRepeatPump* repeat_ = nullptr;
    QTimer* sync_ = nullptr;  // runs Sync while the page is shown
    std::array<QLabel*, kQIVRepeatValueCount> labels_{};
    std::array<const char*, kQIVRepeatValueCount> labelTexts_{};
    std::array<QLabel*, 2> listLabels_{};
};

}  // namespace kav::vp
