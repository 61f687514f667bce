#pragma once
// Switching a font's antialiasing (masks are drawn without it so that content and mask cover the
// same pixels).
#include <QFont>

namespace kav::foundation {

void SetFontSmoothing(QFont& font, bool on);

}  // namespace kav::foundation
