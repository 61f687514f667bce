#pragma once
// The operation guide "Operation guide" of the connection page: a fixed table of the mouse and
// keyboard operations, filled (translated) at every show.
#include <QDialog>

class QTableWidget;

namespace kav::cfgwin {

class Tfm_Connection_Hep : public QDialog {
  public:
    explicit Tfm_Connection_Hep(QWidget* parent = nullptr);

    QTableWidget* advgrd_Help = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FillHelpGrid();
};

}  // namespace kav::cfgwin
