/*
 * Sets the font's whole style strategy, so flags set earlier are replaced.
 */
#include "player/foundation/shared/font_smoothing.h"

namespace kav::foundation {

void SetFontSmoothing(QFont& font, bool on) {
    font.setStyleStrategy(on ? QFont::PreferAntialias : QFont::NoAntialias);
}

}  // namespace kav::foundation
