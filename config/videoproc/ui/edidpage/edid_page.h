#pragma once
// The console's "EDID" page (rztbsht_EDID) over TQIVEdidPresenter: the all-inputs sheet (the input
// list, the width, height and refresh-rate edits of the chosen input and "Send") and, on generations
// 1 and 2, a sheet of each input with its own edits and "Send".
#include <array>

#include "config/videoproc/ui/edidpage/edid_presenter.h"
#include "config/videoproc/ui/widgets/qiv_page_widget.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace kav::vp {

class TQIVEdidPage : public TQIVPageWidget {
  public:
    explicit TQIVEdidPage(TQIVPageEnvironment env, QWidget* parent = nullptr);

    void Translate() override;
    void Sync() override;
    TQIVEdidPresenter& presenter() { return presenter_; }

    // The sheet of one input: its width, height and rate edits and its "Send".
    struct InputSheet {
        QWidget* sheet = nullptr;
        std::array<TRzSpinEditEx*, 3> edits{};
        QPushButton* send = nullptr;
        std::array<QLabel*, 3> labels{};
    };

    // Controls (owned by the page's widget tree).
    QTabWidget* rzpgcntrl_EDID = nullptr;  // the all-inputs sheet first, then the inputs' sheets
    QComboBox* cbb_EDID_Source = nullptr;
    std::array<TRzSpinEditEx*, 3> edits{};  // width, height, rate
    QPushButton* rzbtbtn_EDID_Send = nullptr;
    std::array<InputSheet, std::size(kQIVEdidInputs)> inputSheets{};  // DP1 .. DVI2

  private:
    void BuildInputSheet(QIVEdidInput input);
    void ShowView();

    // User-interface thread.
    TQIVEdidPresenter presenter_;
    std::array<QLabel*, 4> labels_{};  // source, width, height, rate
    QWidget* allInputs_ = nullptr;     // the list, the edits and "Send"
};

}  // namespace kav::vp
