#pragma once
// Breaking a text into lines no wider than a width, character by character.
#include <QFont>
#include <QString>
#include <span>

#include "player/foundation/shared/flash_text_types.h"

namespace kav::foundation {

// The wrapping rule on measured character widths: the running width of a character is the previous
// running width plus the previous character's width plus `spacing` (the previous width counts 0 at
// the start of the text); when the running width plus the character's width exceeds `width`, a new
// line starts with that character and the running width starts again from 0. Every line holds at
// least one character; an empty text gives no lines.
tparalines WrapCharacterWidths(std::span<const int> charWidths, int spacing, int lineHeight, int width);

// Measures each character of `text` (UTF-16 units, as positions count) in `font` and wraps them; the
// line height is the font's height. `spare` is not read.
void WrapTextToLines(const QString& text, int spacing, int spare, tparalines& lines, const QFont& font,
                     int width);

}  // namespace kav::foundation
