#pragma once
// The "Software Options" dialog (TfrmSoftSet): edits a copy of the software options; OK checks them
// (a faulty entry is named and the dialog stays open) and leaves them in options() for the main
// window to apply.
#include <QDialog>
#include <functional>
#include <vector>

#include "platform/win/prompt.h"
#include "player/dialogs/softset/software_options.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace kav::dialogs {

class TfrmSoftSet : public QDialog {
  public:
    TfrmSoftSet(SoftwareOptions options, int32_t maxScreens, win::Prompter& prompter,
                QWidget* parent = nullptr);

    const SoftwareOptions& options() const { return options_; }
    void btnOKClick();

    QTabWidget* pages = nullptr;
    QSpinBox* seScreenCount = nullptr;
    QCheckBox* chkShutdown = nullptr;
    QLineEdit* edtShutdownTime = nullptr;
    QCheckBox* chkRestart = nullptr;
    QLineEdit* edtRestartTime = nullptr;
    QSpinBox* seBackupTime = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

  private:
    QCheckBox* AddCheck(QWidget* page, const char* caption, bool SoftwareOptions::*field);
    QSpinBox* AddNumber(QWidget* page, const char* caption, int32_t SoftwareOptions::*field, int32_t low,
                        int32_t high);
    QLineEdit* AddText(QWidget* page, const char* caption, std::string SoftwareOptions::*field);

    SoftwareOptions options_;
    int32_t maxScreens_;
    win::Prompter& prompter_;
    // Copies each widget's value into options_.
    std::vector<std::function<void()>> readers_;
};

}  // namespace kav::dialogs
