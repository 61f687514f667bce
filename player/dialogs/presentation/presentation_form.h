#pragma once
// TfrmSildor, the presentation window: the screen to show on (ComboBox1), the file, and the page
// buttons. Closing the window closes the presentation.
#include <QDialog>

#include "player/dialogs/presentation/presentation_presenter.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace kav::dialogs {

class TfrmSildor : public QDialog {
  public:
    TfrmSildor(PresentationCalls calls, std::vector<PresentationScreen> screens, QWidget* parent = nullptr);

    PresentationPresenter& presenter() { return presenter_; }

    QComboBox* ComboBox1 = nullptr;
    QLineEdit* edtFile = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnOpen = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnNext = nullptr;
    QSpinBox* sePage = nullptr;
    QPushButton* btnGoTo = nullptr;
    QPushButton* btnStop = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* lblStatus = nullptr;

  protected:
    void done(int result) override;

  private:
    void Refresh();
    PresentationPresenter presenter_;
};

}  // namespace kav::dialogs
