#pragma once
// The power schedule dialog ("Screen timing Power"): four on/off rows edited as a table (use, on
// "hhmm", off "hhmm"), an optional date range and an optional set of weekdays. OK checks the
// entries (an inconsistency is named and the dialog stays open), saves [PowerSettings] and rebuilds
// the power switch list; Cancel changes nothing.
#include <QDialog>
#include <array>
#include <filesystem>

#include "platform/win/prompt.h"
#include "player/dialogs/adjustpower/power_schedule.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kav::dialogs {

class Tfrm_Adjustpower : public QDialog {
  public:
    enum Column { kUse, kOn, kOff, kColumnCount };

    Tfrm_Adjustpower(foundation::KavrinovaSettings& settings, std::filesystem::path file,
                     win::Prompter& prompter, QWidget* parent = nullptr);

    PowerSchedule Current() const;
    void btnOKClick();

    QComboBox* cbMode = nullptr;
    QTableWidget* tblTimes = nullptr;
    QCheckBox* chkDate = nullptr;
    QLineEdit* edtDateStart = nullptr;
    QLineEdit* edtDateEnd = nullptr;
    QCheckBox* chkWeek = nullptr;
    std::array<QCheckBox*, 7> chkDays{};
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

  private:
    foundation::KavrinovaSettings& settings_;
    std::filesystem::path file_;
    win::Prompter& prompter_;
};

}  // namespace kav::dialogs
