/*
 * Gives the write tasks their shared reads, list write and reports. A block read here is a list of
 * index and value pairs; ReportQIVBlock stamps it with type and device before it goes to the
 * console, and ReadBackQIVBlock joins both steps for the whole block.
 */
#include "config/link/videoproc/tasks/screenwrite/write_task_helpers.h"

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"

namespace kav::vp {

std::uint8_t QIVBlockCount(std::uint16_t protocol) {
    if (protocol == 0) return kQIVBlockCount0;
    if (protocol == 3) return kQIVBlockCount3;
    // Protocols 1 and 2 land here, and so does any value other than 0 and 3.
    return kQIVBlockCount12;
}

bool ReadQIVValues(TQIVCall& call, std::uint8_t device, std::uint8_t first, std::uint8_t count,
                   cfg::tag_QIVParameters& out) {
    call.AddressDevice(device);
    return QueryQIVParameters(call, QIVDeviceAddress(device), first, count, out);
}

std::uint16_t QIVValueOf(const cfg::tag_QIVParameters& block, std::uint8_t index) {
    // A read may start at any index, so the value is found by its own number and not by its
    // position.
    for (const auto& p : block.Para) {
        if (p.ord == index) return p.data;
    }
    return 0;
}

void ReportQIVBlock(TQIVCall& call, cfg::tag_QIVParameters& block, std::uint16_t type, std::uint8_t device) {
    block.QIV_Type = type;
    block.Address_No = device;
    SendQIVDataReport(call, QIVReport_Parameters, block);
}

bool ReadBackQIVBlock(TQIVCall& call, std::uint16_t protocol, std::uint8_t device, std::uint16_t type) {
    cfg::tag_QIVParameters block;
    if (!ReadQIVValues(call, device, 0, QIVBlockCount(protocol), block)) return false;
    ReportQIVBlock(call, block, type, device);
    return true;
}

bool WriteQIVTriples(TQIVCall& call, std::uint8_t device, const std::string& prefix, const QIVBytes& list) {
    call.AddressDevice(device);
    std::uint8_t statusByte = 0;
    cfg::tag_QIVParameters answer;
    return WriteQIVParameterList(call, QIVDeviceAddress(device), prefix,
                                 ToByte(QIVSubCommand::kWriteParameter), 0, true, list, statusByte, answer,
                                 true);
}

}  // namespace kav::vp
