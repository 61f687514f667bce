/*
 * Carries out the logo upload's device steps on one call: result, status text and progress go to
 * the call, device work goes to the identify and flash-write blocks. Each device operation first
 * addresses the call to the device number and then passes the block the address from
 * QIVDeviceAddress. The call is held by reference and must outlive the port.
 */
#include "config/link/videoproc/tasks/logo/logo_blocks_port.h"

#include "config/link/videoproc/protocol/commands/flash_blocks.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"
#include "config/link/videoproc/tasks/logo/logo_model_reader.h"
#include "config/link/videoproc/tasks/logo/logo_upload_task.h"

namespace kav::vp {

namespace {

constexpr uint16_t kFlashFrameWaitMs = 400;

}  // namespace

QIVLogoBlocksPort::QIVLogoBlocksPort(TQIVCall& call, QIVIdentifyBlock identify)
    : call_(call), identify_(std::move(identify)), steps_(call, kLogoSteps) {}

void QIVLogoBlocksPort::SetResult(cfg::TSendResult result) {
    call_.link.SendResult = result;
}

void QIVLogoBlocksPort::ClearMessageExist() {
    call_.status.bMessageExist = false;
}

void QIVLogoBlocksPort::Say(const std::string& text) {
    call_.Say(text);
}

void QIVLogoBlocksPort::Steps(uint32_t done, uint32_t) {
    // The total is ignored because steps_ was built with kLogoSteps, the same total that
    // RunQIVLogo passes in each of its calls.
    steps_.Set(done);
}

bool QIVLogoBlocksPort::Identify(uint8_t device, const std::string& prefix, QIVLogoDevice& out) {
    call_.AddressDevice(device);
    cfg::tag_QIVVersion version;
    // out is written only after a successful identify; on false the caller's device keeps its
    // former values.
    if (!identify_(call_, QIVDeviceAddress(device), prefix, version, true, 1)) return false;
    out = {version.QIV_Type, version.Setup_Enable};
    return true;
}

std::optional<QIVLogoModel> QIVLogoBlocksPort::FindModel(uint16_t type) {
    const auto match = FindQIVModelNode(call_.state.QIVCatalogClassList, type);
    // No entry gives nullopt, unlike an entry without logo attributes, which gives a model made of
    // defaults.
    if (!match) return std::nullopt;
    return ReadQIVLogoModel(match.model);
}

bool QIVLogoBlocksPort::WriteFlash(uint8_t device, std::span<const uint8_t> data, uint32_t sectors,
                                   uint32_t eraseAddress, uint32_t writeAddress, uint32_t chunk,
                                   const std::string& prefix, const std::string& erasePrefix) {
    call_.AddressDevice(device);
    return WriteQIVFlash(call_, QIVDeviceAddress(device), false, kFlashFrameWaitMs, true, sectors, data,
                         eraseAddress, writeAddress, chunk, prefix, erasePrefix);
}

bool QIVLogoBlocksPort::WriteFlashData(uint8_t device, uint32_t flashAddress, std::span<const uint8_t> bytes,
                                       const std::string& prefix) {
    call_.AddressDevice(device);
    return WriteQIVFlashData(call_, QIVDeviceAddress(device), flashAddress, bytes, prefix);
}

}  // namespace kav::vp
