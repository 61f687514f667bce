#pragma once
// Taking a form down without its own widgets calling back into it.
#include <QObject>

namespace kav::cfgui {

// Disconnects every signal of `form`'s descendants from `form`: the slots and functors connected
// with `form` as their receiver or context. A form whose slots use its own members calls it first in
// its destructor. Qt hides the child widgets of a form that is still shown, and deletes them, only
// after the form's members are gone, and a child with something left to report would call into the
// half-destroyed form: a spin edit whose typed number was not yet taken reports it when it is hidden
// or loses the focus. What a form's widgets hold untaken when the form goes is dropped.
void DetachChildSignals(QObject& form);

}  // namespace kav::cfgui
