#pragma once
// The frames of the busy spinner and the picture of its 36 x 36 window.
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

namespace kav::common {

inline constexpr int kCircleFrameSize = 36;
// The spinner window is as large as one frame.
inline constexpr int kBusyFormSize = kCircleFrameSize;

// Cuts a strip into width / height frames (integer division); frame i is the 36 x 36 square at
// (36 i, 0) drawn into a 36 x 36 image with alpha, whatever the strip height. Each frame is a PNG.
std::vector<QByteArray> CutCircleProgressFrames(const QImage& strip);
// The frames of the built-in "circleprogress" strip; throws std::runtime_error when it is missing.
void LoadCircleProgressFrames(std::vector<QByteArray>& frames);
void FreeCircleProgressFrames(std::vector<QByteArray>& frames);

// One 36 x 36 window picture: black at alpha 2 everywhere (so the window still takes the mouse), with
// the PNG `frame` (when given and readable) drawn at its natural size in the centre.
QImage ComposeBusyFrame(const QByteArray* frame);

// Where the spinner window goes over a parent whose screen rectangle is `parentRect`: centred (integer
// division toward zero), with a negative left or top made 0.
QPoint BusyFormPosition(const QRect& parentRect);

}  // namespace kav::common
