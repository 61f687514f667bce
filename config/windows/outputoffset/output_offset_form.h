#pragma once
// The output offset dialog "Output offset" of one receiving card.
#include <memory>

#include <QDialog>

#include "config/windows/outputoffset/output_offset_presenter.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kav::cfgwin {

class Tfm_DataOffset : public QDialog {
  public:
    // The card is edited in place; the screen, scan and prompter outlive the dialog.
    Tfm_DataOffset(const cfg::TScreen& m_Screen, const cfg::ScanJson& m_ScanObj, cfg::TRxc& m_Rxc,
                   win::Prompter& prompter, QWidget* parent = nullptr);

    TOutputOffsetPresenter& presenter() { return presenter_; }

    // The dialog's controls, named as in the form.
    QTableWidget* advstrngrd_DataOffset = nullptr;
    QRadioButton* radbtn_LineEditing = nullptr;
    QRadioButton* radbtn_ChEditing = nullptr;
    QPushButton* btn_Reset = nullptr;
    QPushButton* btn_OK = nullptr;
    QLabel* lbl_Info = nullptr;
    QLabel* img_Info = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Translate();
    void FillGrid();
    void ReadGrid();
    void radbtn_LineEditingClick(bool line);
    void btn_OKClick();

    // All owned by the UI thread.
    TOutputOffsetPresenter presenter_;
    bool filling_ = false;
};

}  // namespace kav::cfgwin
