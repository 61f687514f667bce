#pragma once
// The room a window's title bar needs to show the whole title.

class QWidget;

namespace kav::win {

// The width at which the title bar shows `window`'s whole title: the title with the program's name after
// it (as the title bar shows it) in the bold face most window managers use, and room for the close,
// minimise and maximise buttons and the frame.
int TitleBarWidth(const QWidget& window);

}  // namespace kav::win
