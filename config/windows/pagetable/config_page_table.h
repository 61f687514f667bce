#pragma once
// The table that joins each page kind of the parameter-setting window to its maker.
#include "config/windows/pages/config_page.h"

namespace kav::cfgwin {

// The maker of a page kind, or null while the kind has no page in this build.
TConfigPageMaker ConfigPageMakerOf(TConfigPageKind kind);

}  // namespace kav::cfgwin
