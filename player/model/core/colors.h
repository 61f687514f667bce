#pragma once
// The model's colours: 32-bit blue-green-red values that may name a system colour (see
// player/foundation/shared/colors.h).
#include "player/foundation/shared/colors.h"

namespace kav::model {

using kav::foundation::BgrFromRgb;
using kav::foundation::ColorFromBgr;

}  // namespace kav::model
