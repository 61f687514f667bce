#pragma once
// What a frame with boxes of its own does as it goes.
class QObject;

namespace kav::editors::framebase {

// Cuts every connection from `frame`'s children to `frame`. Called from a frame's destructor: a box that
// has the focus as the frame goes finishes its editing (a spin box's value on leaving it, a time edit's
// editingFinished) once the frame's own parts are gone, and those last signals must not reach the frame.
void DisconnectPartsFrom(QObject& frame);

}  // namespace kav::editors::framebase
