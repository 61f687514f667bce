/*
 * Disconnects the descendants of a frame, at whatever depth, from that frame and nothing else.
 */
#include "player/editors/framebase/parts_signals.h"

#include <QObject>

namespace kav::editors::framebase {

void DisconnectPartsFrom(QObject& frame) {
    for (QObject* child : frame.findChildren<QObject*>())
        QObject::disconnect(child, nullptr, &frame, nullptr);
}

}  // namespace kav::editors::framebase
