#pragma once
// The console's "Crop" page (rztbsht_Crop): the image buttons (generations 1 and 2) or the source list
// (generation 3), the input cropped, the status list, the width, height, X and Y edits and "Send",
// over TQIVCropPresenter.
#include <array>

#include "config/videoproc/ui/croppage/crop_presenter.h"
#include "config/videoproc/ui/widgets/qiv_page_widget.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav::vp {

class TQIVCropPage : public TQIVPageWidget {
  public:
    explicit TQIVCropPage(TQIVPageEnvironment env, QWidget* parent = nullptr);

    void Translate() override;
    void Sync() override;
    TQIVCropPresenter& presenter() { return presenter_; }

    // Controls (owned by the page's widget tree).
    std::array<QPushButton*, 4> imageButtons{};  // rztb_Crop_Image1 ..
    QComboBox* cbb_Crop_Source = nullptr;
    QLineEdit* edt_Crop_Source = nullptr;
    QComboBox* cbb_Crop_Status = nullptr;
    std::array<TRzSpinEditEx*, 4> edits{};  // W, H, X, Y
    QPushButton* rzbtbtn_Crop_Send = nullptr;

  private:
    void ShowView();

    // User-interface thread.
    TQIVCropPresenter presenter_;
    std::array<QLabel*, 7> labels_{};  // source list, input, status, W, H, X, Y
};

}  // namespace kav::vp
