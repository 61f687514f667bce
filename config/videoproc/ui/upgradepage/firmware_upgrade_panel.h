#pragma once
// The package part of the "Firmware upgrade" page: the ".qiv" file with its open button, the model,
// version and creation time of the package, and "Update", over the firmware presenter. Progress and
// result show in the console's status bar.
#include <QWidget>

#include "config/videoproc/ui/upgradepage/firmware_upgrade_presenter.h"
#include "config/videoproc/ui/widgets/page_texts.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace kav::vp {

class TQIVFirmwarePanel : public QWidget {
  public:
    TQIVFirmwarePanel(TQIVPageEnvironment env, pugi::xml_node classList, QWidget* parent = nullptr);

    TQIVFirmwarePresenter& presenter() { return presenter_; }
    // The presenter's view in the controls.
    void ShowView();

    // Controls (owned by the panel's widget tree).
    QLineEdit* edt_Upgrade_FileName = nullptr;
    QToolButton* rzbtbtn_Upgrade_Openfile = nullptr;
    QLineEdit* edt_Upgrade_ControllerType = nullptr;
    QLineEdit* edt_Upgrade_Version = nullptr;
    QLineEdit* edt_Upgrade_CreateTime = nullptr;
    QPushButton* rzbtbtn_Upgrade_Update = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void OpenFileClick();

    // User-interface thread.
    TQIVFirmwarePresenter presenter_;
    TQIVPageTexts texts_;
};

}  // namespace kav::vp
