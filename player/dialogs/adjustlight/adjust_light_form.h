#pragma once
// The brightness dialog ("Screen Brightness"): the manual level, or four timed levels edited as a
// table (use, time "hh:mm", level). OK checks the entries (a fault is named and the dialog stays
// open), stores and applies them and saves [LightSettings]; Cancel changes nothing.
#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/win/prompt.h"
#include "player/dialogs/adjustlight/level_spin_box.h"
#include "player/dialogs/adjustlight/light_schedule.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace kav::dialogs {

class Tfrm_AdjustLight : public QDialog {
  public:
    enum Column { kUse, kTime, kLevel, kColumnCount };

    Tfrm_AdjustLight(foundation::KavrinovaSettings& settings, std::filesystem::path file,
                     win::Prompter& prompter, QWidget* parent = nullptr);

    // Without VSM support a level is sent through `send` on OK; its text shows in the status bar and
    // goes to `showStatus` (the main window's status panel).
    bool vsmSupport = false;
    std::function<std::string(int32_t level)> send;
    std::function<void(const std::string& text)> showStatus;

    // The schedule as the widgets hold it now.
    LightSchedule Current() const;
    void btnOKClick();

    QComboBox* cbMode = nullptr;
    TLevelSpinBox* spnManual = nullptr;
    QTableWidget* tblTimes = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QStatusBar* stbStatus = nullptr;

  private:
    foundation::KavrinovaSettings& settings_;
    std::filesystem::path file_;
    win::Prompter& prompter_;
};

}  // namespace kav::dialogs
