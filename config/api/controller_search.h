#pragma once
// The search exports: the full search over the configured link, every serial port, every wired and
// every wireless adapter, adopting what it finds into the screen configuration (asking first when
// the kind of send device changes); and the two quick checks of the configured link.
#include <cstdint>

#include "config/api/library_state.h"

namespace kav::api {

// TUNORA_DONE, TUNORA_BUSY, TUNORA_NOT_FOUND, or the decline codes TUNORA_DECLINED_GIGABIT,
// TUNORA_DECLINED_SEND_CARD and TUNORA_DECLINED_VIDEO_PROCESSOR. `mode` receives the kind found (the
// link's mode when nothing was), `vsm` the found controller's VSM value.
std::int32_t SearchController(LibraryState& state, std::int32_t& mode, std::int32_t& vsm);

// TUNORA_DONE, TUNORA_BUSY, TUNORA_NOT_FOUND, TUNORA_REFUSED (declined switch or exception).
std::int32_t SearchSendDevice(LibraryState& state, std::int32_t force, std::int32_t& vsm);

// TUNORA_DONE, TUNORA_BUSY, TUNORA_NOT_FOUND, TUNORA_REFUSED (exception).
std::int32_t SearchReceiverCards(LibraryState& state, std::int32_t force);

}  // namespace kav::api
