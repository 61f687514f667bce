#pragma once
// The firmware attributes of a model's catalog entry.
#include <pugixml.hpp>

#include "config/link/videoproc/tasks/fwupdate/firmware_model.h"

namespace kav::vp {

// Every attribute of QIVFirmwareModel by its name; a missing one keeps its default.
QIVFirmwareModel ReadQIVFirmwareModel(pugi::xml_node model);

}  // namespace kav::vp
