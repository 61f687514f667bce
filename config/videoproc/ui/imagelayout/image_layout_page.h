#pragma once
// The console's "Image layout" page (rztbsht_Layout): the size and position of each image with its
// "Send", and "New image" and "Send all", over the image-layout presenter; and the "Signal source"
// page's source and rotation buttons of each image. Both pages show the presenter's view and call
// `changed` after every action, so the console shows the result (canvas, status line).
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "config/videoproc/ui/imagelayout/image_layout_presenter.h"

class QButtonGroup;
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
    QPushButton* btn_NewImage = nullptr;
    QPushButton* btn_SendAll = nullptr;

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
