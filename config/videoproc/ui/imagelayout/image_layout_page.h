#pragma once
// The console's "Window layout" page (rztbsht_Layout): the size and position of each image with its
// "Send", its status, output, static frame and hot spare (protocol 0: the general hot spare and the
// graphic overlay), and "New image" and "Send" of all images, over the image-layout presenter; and the
// "Signal source" page's source and rotation buttons of each image. Both pages show the presenter's view and
// call `changed` after every action, so the console shows the result (canvas, status line).
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "config/videoproc/ui/imagelayout/image_layout_presenter.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QSpinBox;

namespace kav::vp {

class TQIVImageLayoutPage : public QWidget {
  public:
    TQIVImageLayoutPage(TQIVImageLayoutPresenter& presenter, std::function<void()> changed,
                        QWidget* parent = nullptr);

    // Shows the presenter's view with the change handlers detached; texts in the current language.
    void ShowView();

    // Controls (owned by the page's widget tree).
    std::array<QGroupBox*, 4> imageGroups{};
    std::array<std::array<QSpinBox*, kQIVImageEditCount>, 4> edits{};  // X, Y, W, H of images 1-4
    std::array<QPushButton*, 4> sendButtons{};
    std::array<QLabel*, 4> statusLabels{};
    std::array<QLabel*, 4> openText{};        // image 1's fixed "Open"
    std::array<QComboBox*, 4> statusLists{};  // images 2-4
    std::array<QLabel*, 4> outputLabels{};
    std::array<QComboBox*, 4> outputLists{};
    std::array<QLabel*, 4> staticLabels{};
    std::array<QComboBox*, 4> staticLists{};
    std::array<QLabel*, 4> hotSpareLabels{};
    std::array<QComboBox*, 4> hotSpareLists{};
    QGroupBox* grp_Graphic = nullptr;  // protocol 0, on image 2
    QLabel* graphicSwitchLabel = nullptr;
    QComboBox* cbb_Graphic_Switch = nullptr;
    QLabel* graphicBackLabel = nullptr;
    QComboBox* cbb_Graphic_BackColor = nullptr;
    QGroupBox* grp_HotSpare = nullptr;  // protocol 0's general hot spare
    QComboBox* cbb_HotSpare = nullptr;
    QPushButton* btn_NewImage = nullptr;  // "New image"
    QPushButton* btn_SendAll = nullptr;   // "Send": every image

  private:
    // User-interface thread.
    TQIVImageLayoutPresenter& presenter_;
    std::function<void()> changed_;
    bool filling_ = false;
};

class TQIVImageSourcePage : public QWidget {
  public:
    TQIVImageSourcePage(TQIVImageLayoutPresenter& presenter, std::function<void()> changed,
                        QWidget* parent = nullptr);

    // Builds the source buttons of the connected model's sources and presses those of the view.
    void ShowView();

    std::array<QGroupBox*, 4> imageGroups{};
    std::array<std::vector<QPushButton*>, 4> sourceButtons{};
    std::array<std::array<QPushButton*, 4>, 4> rotationButtons{};  // N, H, V, HV of images 1-4

  private:
    void RebuildSources(int image, const std::vector<std::string>& names);

    // User-interface thread.
    TQIVImageLayoutPresenter& presenter_;
    std::function<void()> changed_;
    std::array<QGridLayout*, 4> sourceGrids_{};
    std::array<std::vector<std::string>, 4> shownSources_{};
};

}  // namespace kav::vp
