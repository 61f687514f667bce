#pragma once
// A colour picture and its white-on-black mask drawn in step, for the kinds whose picture is text on
// transparency: both start black; a text goes onto the colour picture in its colour and onto the mask
// in white, a label's colour and mask pictures each onto their own.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace kav::model {

class MaskedPicture {
  public:
    // Both pictures of `size` (at least 1 x 1), black; texts are drawn in `font`.
    MaskedPicture(QSize size, const QFont& font);

    // `text` with its baseline starting at `baseline`.
    void DrawText(QPoint baseline, const QString& text, const QColor& colour);
    // The `source` part of a label's pair, its top left at `place`.
    void DrawLabel(QPoint place, const QImage& colour, const QImage& mask, const QRect& source);

    const QImage& Colour() const { return colour_; }
    const QImage& Mask() const { return mask_; }
    // The colour picture with the mask as its alpha (MaskCreatePNG).
    QImage WithAlpha() const;

  private:
    QImage colour_;
    QImage mask_;
    QFont font_;
};

}  // namespace kav::model
