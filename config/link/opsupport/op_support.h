#pragma once
// Small steps the maintenance operations share: the one-time failure text and the texts of the
// sending devices by the link's mode.
#include <cstdint>
#include <string>

#include "config/link/commands/command_primitives.h"
#include "config/link/search/controller_lookup.h"
#include "config/link/search/device_search.h"

namespace kav::link {

// Puts `text` into the status unless a message is already set (the first, most specific message
// stands), marks it set and reports it to the window. Returns false for use in failure paths.
bool PostFailureOnce(TCommandCall& call, const std::string& text);

// label + "( Send card n )" or "( Video processor n )" by the link's mode.
std::string DeviceStepText(const TCommunication& link, const std::string& label, int number);

// "Did not search the send card!" or "Did not search the video processor!" by the link's mode.
std::string NoSendDeviceText(const TCommunication& link);

// The warning for a sending device whose boot loader is too old for the newest images, by the link's
// mode.
std::string OldBootText(const TCommunication& link);

// "Erase send card Flash Information" or "Erase video processor Flash Information" by the link's mode.
std::string SendDeviceEraseText(const TCommunication& link);

}  // namespace kav::link
