#pragma once
// The translation hook for Qt forms: a user-visible English text, translated, as a QString.
#include <QString>

#include "platform/win/gettext.h"

namespace kav::win {

inline QString Tr(const char* text) {
    return QString::fromStdString(_(text));
}

}  // namespace kav::win
