#pragma once
// A button that opens its menu at once when pressed, its arrow in the corner the layout direction
// gives it (bottom right, or bottom left when mirrored). A plain tool button draws that arrow inside
// the room of its caption, so that the caption's end runs under the arrow, worst in right-to-left
// languages; this one is wider by the arrow's room and centres its caption in what is left beside it.
#include <QRect>
#include <QToolButton>

namespace kav::common {

// The part of `inner` (the button less its frame) that the caption may use when an arrow of
// `indicatorWidth` pixels sits at the end of the line in `direction`.
QRect MenuButtonCaptionRect(const QRect& inner, int indicatorWidth, Qt::LayoutDirection direction);

class MenuButton : public QToolButton {
  public:
    explicit MenuButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The arrow's room when the button shows a menu arrow in a corner; 0 otherwise (no menu, or the
    // separate arrow part of a split button, which the style makes room for itself).
    int IndicatorRoom() const;
};

}  // namespace kav::common
