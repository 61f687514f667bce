#pragma once
// TFrm_editmeidaurl ("Streaming media setup"): the name and address of a streaming item. The logic is
// MediaUrlDialog's; the form shows it and reports problems through the prompter.
#include <QDialog>

#include "platform/win/prompt.h"
#include "player/editors/mediadialogs/media_url_dialog.h"

class QLineEdit;
class QPushButton;

namespace kav::editors::mediadialogs {

class TFrm_editmeidaurl : public QDialog {
  public:
    TFrm_editmeidaurl(kav::win::Prompter& prompter, MediaUrlDialog dialog, QWidget* parent = nullptr);
    MediaUrlDialog& dialog() { return dialog_; }
    void reject() override;

    QLineEdit* edtName = nullptr;
    QLineEdit* edturl = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // --- UI thread only
    kav::win::Prompter& prompter_;
    MediaUrlDialog dialog_;
};

}  // namespace kav::editors::mediadialogs
