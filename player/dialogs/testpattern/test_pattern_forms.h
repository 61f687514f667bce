#pragma once
// The test-pattern dialogs the main window shows while its test window covers the screen:
// "Grid Test" (TFrm_gridtest) and "Color Test" (TFrm_ColorTest). Every change is shown at once;
// Close ends the test.
#include <QDialog>
#include <array>

#include "player/dialogs/testpattern/color_test.h"
#include "player/dialogs/testpattern/grid_test.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace kav::dialogs {

class TFrm_gridtest : public QDialog {
  public:
    explicit TFrm_gridtest(PatternCalls calls, QWidget* parent = nullptr);

    GridTestPresenter& presenter() { return presenter_; }

    QComboBox* cbColorCount = nullptr;
    std::array<QPushButton*, 3> btnLineColor{};
    QPushButton* btnBackground = nullptr;
    QSpinBox* seSpacing = nullptr;
    QSpinBox* seDelay = nullptr;
    QCheckBox* chkVertical = nullptr;
    QCheckBox* chkHorizontal = nullptr;
    QCheckBox* chkOblique = nullptr;
    QCheckBox* chkBackOblique = nullptr;
    QPushButton* btnClose = nullptr;

  private:
    void ChooseColor(QPushButton* button, int lineIndex);
    GridTestPresenter presenter_;
};

class TFrm_ColorTest : public QDialog {
  public:
    explicit TFrm_ColorTest(PatternCalls calls, QWidget* parent = nullptr);

    ColorTestPresenter& presenter() { return presenter_; }

    QRadioButton* rbAuto = nullptr;
    QRadioButton* rbManual = nullptr;
    QCheckBox* chkRed = nullptr;
    QCheckBox* chkGreen = nullptr;
    QCheckBox* chkBlue = nullptr;
    QSlider* tbLevel = nullptr;
    QSpinBox* seSpeed = nullptr;
    QPushButton* btnStaticBlend = nullptr;
    QPushButton* btnNoise = nullptr;
    QPushButton* btnCustomBlend = nullptr;
    QComboBox* cbBlendKind = nullptr;
    QPushButton* btnClose = nullptr;

  private:
    // Shows the colour mode of the current choices.
    void ShowColors();
    ColorTestPresenter presenter_;
};

}  // namespace kav::dialogs
