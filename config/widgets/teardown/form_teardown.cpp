/*
 * Cuts connections from every descendant, found recursively, to the form; other receivers stay
 * connected.
 */
#include "config/widgets/teardown/form_teardown.h"

namespace kav::cfgui {

void DetachChildSignals(QObject& form) {
    for (QObject* child : form.findChildren<QObject*>())
        QObject::disconnect(child, nullptr, &form, nullptr);
}

}  // namespace kav::cfgui
