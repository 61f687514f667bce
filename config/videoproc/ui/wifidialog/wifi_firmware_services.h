#pragma once
// The library's ".REL" parser and transfer progress text, as the WiFi dialog's firmware page uses them.
#include "config/videoproc/ui/wifidialog/wifi_firmware_file.h"

namespace kav::vp {

TWifiFirmwareServices LibraryWifiFirmwareServices();

}  // namespace kav::vp
