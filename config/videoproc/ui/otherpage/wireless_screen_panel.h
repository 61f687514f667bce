#pragma once
// The "Wireless device" section of the console's option tab (rzpnl_WIFIScreen_Background):
// its "Change" button (rztb_WIFIScreen) switches the device's wireless screen equipment. Shown only for
// a model that has the function, with the firmware function the catalog names for it.
#include <QWidget>
#include <functional>

#include "config/videoproc/ui/otherpage/other_settings_presenter.h"
#include "config/videoproc/ui/widgets/page_texts.h"

class QGroupBox;
class QPushButton;

namespace kav::vp {

class TQIVWirelessScreenPanel : public QWidget {
  public:
    // `enabled`: the console's enabling of the button, asked while the panel is shown; may be empty
    // (enabled).
    TQIVWirelessScreenPanel(TQIVPageEnvironment env, std::function<bool()> enabled,
                            QWidget* parent = nullptr);

    QGroupBox* group = nullptr;  // shown when the model has the function
    QPushButton* rztb_WIFIScreen = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Sync();

    // User-interface thread.
    TQIVOtherPresenter presenter_;
    std::function<bool()> enabled_;
    TQIVPageTexts texts_;
};

}  // namespace kav::vp
