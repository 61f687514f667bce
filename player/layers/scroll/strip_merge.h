#pragma once
// Pixel merges of the scroll strip: one RGBA picture laid over another column by column, with
// 8-bit arithmetic and rounding halves to even. Where the destination is transparent it takes the
// source pixel; where it is opaque it keeps its own.
#include <QImage>

namespace kav::layers {

// A fully transparent black RGBA picture.
QImage BlankStripImage(int width, int height);

// Destination columns aLeft .. width - 1 from source columns 0, 1, ...
void MergePNGDraw(QImage& destLayer, const QImage& sourceLayer, int aLeft, int aTop);
// Destination columns 0 .. width - 1 - aLeft from source columns aLeft, aLeft + 1, ...
void MergePNGLayernew(QImage& Layer1, const QImage& Layer2, int aLeft, int aTop);
// The destination becomes a blank picture of the source's size, then as MergePNGDraw.
void MergePNGDrawnull(QImage& destLayer, const QImage& sourceLayer, int aLeft, int aTop);

// Copies `count` columns of `source` from column `from` into `dest` from column `to` (columns
// outside either picture are skipped).
void CopyColumns(QImage& dest, int to, const QImage& source, int from, int count);

}  // namespace kav::layers
