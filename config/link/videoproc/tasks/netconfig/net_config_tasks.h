#pragma once
// The worker's network requests of the video processor: writing the LAN settings or the MAC address
// held in the link (SendType_QIV_IPConfig), searching the LAN for the processor and returning its
// reply (SendType_QIV_Netsearch), and the WiFi-module update kind, which does nothing. Both working
// tasks first check that the connected model supports IP configuration and that its firmware is
// recent enough. They address the device at 0xF100 (device number 0): the request concerns the
// device on the link, whatever its cascade number.
#include <cstdint>
#include <string>

#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/tasks/connect/qiv_task_blocks.h"
#include "config/link/videoproc/tasks/netconfig/net_config_command.h"
#include "config/link/worker/worker_request.h"

namespace kav::vp {

// `sign`: 1 writes the IP settings, 0 the MAC address. Reports 19 (cfg::tag_Network_IPConfig) on
// success.
bool RunQIVIPConfigTask(TQIVCall& call, const std::string& messageStr, std::uint16_t sign);
// `sign` is the search mode (3 asks with the data 3, 0, 0). Reports 20 (link::tag_Net_SearchInfo).
bool RunQIVNetSearchTask(TQIVCall& call, const std::string& messageStr, std::uint16_t sign);

// The same as tasks of the worker's table (config/link/videoproc/tasks/tasks): the special sign travels in a
// TQIVItemRequest. They use no block of the table's set.
bool RunQIVIPConfigTask(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);
bool RunQIVNetSearchTask(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);
// Sends nothing and reports nothing; the request ends with the worker's closing report.
bool RunQIVWifiUpdateTask(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request);

}  // namespace kav::vp
