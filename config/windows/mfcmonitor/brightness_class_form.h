#pragma once
// "Brightness class configuration": the 16 light thresholds of the automatic brightness with their
// curve. The monitor opens it with ShowBrightnessClassDialog on the library's settings record.
#include <array>

#include <QDialog>

#include "config/windows/mfcmonitor/brightness_class_presenter.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kav::cfgwin {

// The curve: class (1..16) over the ambient light, x from 0 to 45535 lux.
class TBrightnessChart : public QWidget {
  public:
    explicit TBrightnessChart(QWidget* parent = nullptr);
    void SetPoints(const std::array<int, kBrightClassCount>& x);
    const std::array<int, kBrightClassCount>& Points() const { return points_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<int, kBrightClassCount> points_{};  // the UI thread's
};

class Tfm_BrightnessClass : public QDialog {
  public:
    explicit Tfm_BrightnessClass(const cfg::tag_MfcConfig& settings, QWidget* parent = nullptr);

    // The dialog's controls, named as in the form.
    std::array<QLineEdit*, kBrightClassCount> rzspnedt_AutoLight{};
    QRadioButton* rdbtn_AutoAdjustDefault = nullptr;
    QRadioButton* rdbtn_AutoAdjustCustom = nullptr;
    TBrightnessChart* Chart1 = nullptr;
    QPushButton* btn_Cancel = nullptr;

    TBrightnessClassPresenter& presenter() { return presenter_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowValues();

    TBrightnessClassPresenter presenter_;  // the UI thread's
};

// Shows the dialog modally on a copy of `settings`; "Close" copies the thresholds back and gives true.
bool ShowBrightnessClassDialog(cfg::tag_MfcConfig& settings, QWidget* parent);

}  // namespace kav::cfgwin
