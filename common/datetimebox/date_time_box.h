#pragma once
// The date and time boxes of the forms take the digits an operator types where he clicked.
//
// Qt's box keeps a caret where the click left it, and a digit typed into a part (year, month, hour
// ...) that is already full makes no date and is refused: after a click only the arrows changed the
// box. (Only the click that activates the window, or Tab, selected a part.) Here a click picks the
// part under the pointer, so that the digits typed replace it and run on into the next part.
class QDateTimeEdit;

namespace kav::common {

// A click into `box` (not a drag, which keeps its selection) selects the part under the pointer.
// Lives as long as the box.
void TakeTypedDigits(QDateTimeEdit* box);

}  // namespace kav::common
