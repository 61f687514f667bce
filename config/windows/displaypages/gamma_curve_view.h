#pragma once
// A small picture of a custom gamma curve: output level against input level 0..255, red, green and
// blue drawn over each other (one line where they agree), scaled to the highest level.
#include <QWidget>

#include "config/model/tables/custom_gamma_file.h"

namespace kav::cfgwin {

class TGammaCurveView : public QWidget {
  public:
    explicit TGammaCurveView(QWidget* parent = nullptr);

    void SetCurve(const cfg::TCustomGammaCurve& curve);
    const cfg::TCustomGammaCurve& Curve() const { return curve_; }

    QSize sizeHint() const override { return {220, 150}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // UI thread only.
    cfg::TCustomGammaCurve curve_;
};

}  // namespace kav::cfgwin
