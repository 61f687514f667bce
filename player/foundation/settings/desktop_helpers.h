#pragma once
// Small desktop helpers of the main window, the renderers and the editors.
#include <QFont>
#include <QString>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "player/foundation/settings/win_rect.h"

namespace kav::foundation {

// The window's rectangle with `margin` added to left and top and taken from right and bottom.
WinRect GetInsetWindowRect(const WinRect& window, int margin);

// True when the window's left edge is 0 and it is wider than `width`, or its top edge is 0 and it is
// taller than `height`.
bool WindowExceedsScreen(const WinRect& window, int width, int height);

// The number for a new default name: 1 for no names; otherwise the trailing digits (at most four)
// of every name that contains `base` are taken, and the first number from 1 not among them is the
// result; 0 when none up to 9999 is free.
int NextFreeNameNumber(const std::vector<std::string>& names, std::string_view base);

// Height in pixels of the text in the font (needs the GUI application).
int GetFontTextHeight(const QFont& font, const QString& text);

// False when the file does not exist; otherwise true exactly when it cannot be opened for reading and
// writing, or another writer holds it locked.
bool IsFileLocked(const std::filesystem::path& path);

// Runs the power-off request; tests replace it.
class PowerOffRequest {
  public:
    virtual ~PowerOffRequest() = default;
    // Starts `program` with `arguments` (no shell); false when it cannot be started.
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments) = 0;
};

// Asks the system to power the computer off, letting other programs close normally. False when the
// request cannot be started.
bool ShutdownComputer(PowerOffRequest& request);
bool ShutdownComputer();

}  // namespace kav::foundation
