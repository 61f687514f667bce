#pragma once
// "Save as scan mode": the small dialog that names a scan before it is stored in the scan library.
#include <string>

#include <QDialog>

#include "platform/win/prompt.h"

class QLineEdit;

namespace kav::cfgwin {

class Tfm_SaveScan : public QDialog {
  public:
    Tfm_SaveScan(win::Prompter& prompter, QWidget* parent = nullptr);

    // OK with a name that is empty after trimming is refused with a message; the edit keeps the focus.
    void accept() override;

    QLineEdit* edt_Value = nullptr;  // UI thread

  private:
    win::Prompter& prompter_;  // UI thread
};

// Shows the dialog with `name` proposed and selected; true with the edited name on OK, false with an
// empty name otherwise.
bool ShowSaveScanDialog(std::string& name, win::Prompter& prompter, QWidget* parent = nullptr);

}  // namespace kav::cfgwin
