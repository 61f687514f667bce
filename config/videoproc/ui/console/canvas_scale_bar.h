#pragma once
// The canvas's scale bar below the layout canvas: the caption "Scale: ", the track bar
// advtrckbr_SizeMove (8 to 100 percent) and the label lbl_SizeMove, which follows the track bar while
// it moves. The canvas zooms to the position when the mouse button comes up after it went down on the
// track bar, or when Enter is pressed on it.
#include <QWidget>
#include <functional>

class QLabel;
class QSlider;

namespace kav::vp {

inline constexpr int kCanvasScaleMin = 8;
inline constexpr int kCanvasScaleMax = 100;

class TCanvasScaleBar : public QWidget {
  public:
    // `zoom` gets the position to zoom the canvas to.
    TCanvasScaleBar(std::function<void(int)> zoom, QWidget* parent = nullptr);

    // The canvas's own scale after it was rebuilt or resized (held within the track bar's range).
    void ShowScale(int scale);
    void SetCaption(const QString& caption);

    QSlider* advtrckbr_SizeMove = nullptr;
    QLabel* lbl_Scale = nullptr;
    QLabel* lbl_SizeMove = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Zoom();

    // User-interface thread.
    std::function<void(int)> zoom_;
    bool isscaledown_ = false;  // the mouse button went down on the track bar and has not come up
};

}  // namespace kav::vp
