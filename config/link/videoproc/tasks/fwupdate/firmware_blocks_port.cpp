/*
 * Gives the firmware update its access to the device by mapping each operation to a protocol
 * function on one shared call. Methods that talk to a given address first use AddressTo, which
 * sets up the packet and the read timeout; both stay in force until something sets them again.
 * FindModel remembers the model it found, and WriteTxcFirmware later passes it on, so the lookup
 * has to come first. Version answers are cut down to the fields the update needs.
 */
#include "config/link/videoproc/tasks/fwupdate/firmware_blocks_port.h"

#include "config/link/videoproc/protocol/commands/control_blocks.h"
#include "config/link/videoproc/protocol/commands/device_blocks.h"
#include "config/link/videoproc/protocol/commands/flash_blocks.h"
#include "config/link/videoproc/protocol/commands/txc_firmware_blocks.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"
#include "config/link/videoproc/tasks/fwupdate/firmware_model_reader.h"
#include "platform/win/prompt.h"

namespace kav::vp {

namespace {

// Both ends belong to the card range: 0xF0FF is addressed as a card, 0xF101 is not.
constexpr uint16_t kCardAddressLow = 0xF000;
constexpr uint16_t kCardAddressHigh = 0xF0FF;
constexpr uint8_t kCardClass = 0;
constexpr uint16_t kFlashFrameWaitMs = 400;

// Filled by position, so the order here must follow the fields of QIVFirmwarePartVersion.
QIVFirmwarePartVersion FromVersion(const cfg::tag_QIVVersion& v) {
    return {v.QIV_Type, v.Firmware_Version, v.Firmware_Date, v.Software_Version, v.Firmware_Function};
}

}  // namespace

QIVFirmwareBlocksPort::QIVFirmwareBlocksPort(TQIVCall& call, QIVIdentifyBlock identify, int32_t protocol)
    : call_(call), identify_(std::move(identify)), protocol_(protocol) {}

// Takes a copy of the current settings; a later change in the state shows only in a new call. The
// values are matched to the struct by position.
QIVFirmwareTimings QIVFirmwareBlocksPort::Timings() const {
    const auto& s = call_.state;
    return {s.QIVCmd84WaitTimeout, s.QIVMcuRestartWait, s.QIVTxcRestartWait, s.QIVIdlePollCount,
            static_cast<uint32_t>(s.QIVIdlePollIntervalSpecial.load())};
}

void QIVFirmwareBlocksPort::SetResult(cfg::TSendResult result) {
    call_.link.SendResult = result;
}

void QIVFirmwareBlocksPort::ClearMessageExist() {
    call_.status.bMessageExist = false;
}

// bShowString has to be set before the text is reported. Afterwards it is always cleared, not put
// back to its former value, so `shown` applies to this one text.
void QIVFirmwareBlocksPort::Say(const std::string& text, bool shown) {
    call_.status.bShowString = shown;
    call_.Say(text);
    call_.status.bShowString = false;
}

void QIVFirmwareBlocksPort::Warn(const std::string& text) {
    // Without a prompter the warning is dropped silently and the caller carries on; the method
    // returns nothing that would tell.
    if (call_.guard.prompter() == nullptr) return;
    call_.guard.prompter()->Ask({text, Tr(kPromptCaption), win::PromptButtons::Ok, win::PromptIcon::Warning});
}

// Sets everything that depends on the receiver: both addresses, the controller class (a class of
// its own for cards) and the normal frame timeout. A method that needs another timeout has to set
// it after this call.
void QIVFirmwareBlocksPort::AddressTo(uint16_t address) {
    call_.packet.SetSrc_addr(kQIVPcAddress);
    call_.packet.SetDst_addr(address);
    const bool card = address >= kCardAddressLow && address <= kCardAddressHigh;
    call_.packet.SetController_Class(card ? kCardClass : kQIVControllerClass);
    call_.link.nReadWaitTimeOut = call_.state.QIVFrameWaitTimeout;
}

// Takes a device number and works out its address, whereas IdentifyCard is given the address
// itself. The unnamed flag has no effect here, and `out` is written only on success.
bool QIVFirmwareBlocksPort::Identify(uint8_t device, bool, const std::string& prefix,
                                     QIVFirmwarePartVersion& out) {
    AddressTo(QIVDeviceAddress(device));
    cfg::tag_QIVVersion version;
    if (!identify_(call_, QIVDeviceAddress(device), prefix, version, true, 1)) return false;
    out = FromVersion(version);
    return true;
}

bool QIVFirmwareBlocksPort::IdentifyCard(uint16_t cardAddress, const std::string& prefix,
                                         QIVFirmwarePartVersion& out) {
    AddressTo(cardAddress);
    cfg::tag_QIVVersion version;
    if (!identify_(call_, cardAddress, prefix, version, true, 1)) return false;
    out = FromVersion(version);
    return true;
}

// An unknown type returns nothing and leaves model_ as it was, so a model found earlier stays in
// use.
std::optional<QIVFirmwareModel> QIVFirmwareBlocksPort::FindModel(uint16_t type) {
    const auto match = FindQIVModelNode(call_.state.QIVCatalogClassList, type);
    if (!match) return std::nullopt;
    model_ = match.model;
    return ReadQIVFirmwareModel(model_);
}

// The request goes to the base address; the wanted device and its type travel inside it as
// arguments. Only success or failure is passed on, while the error code and the answer bytes are
// dropped.
bool QIVFirmwareBlocksPort::SelectCascade(uint16_t type, uint8_t device, const std::string& prefix) {
    AddressTo(kQIVAddressBase);
    QIVExtendedError error = QIVExtendedError::kNone;
    QIVBytes bytes;
    return ExchangeQIVExtended(call_, kQIVAddressBase, prefix, error, bytes, {}, 0, 0, 0, device, type);
}

bool QIVFirmwareBlocksPort::ReadPartVersion(uint16_t address, uint8_t code, bool dated,
                                            const std::string& prefix, QIVFirmwarePartVersion& out) {
    AddressTo(address);
    cfg::tag_QIVVersion version;
    const bool ok = dated ? ReadQIVPartVersionDated(call_, address, prefix, code, version)
                          : ReadQIVPartVersion(call_, address, prefix, code, version);
    // On failure `out` keeps what it held before, so the caller has to look at the result first.
    if (ok) out = FromVersion(version);
    return ok;
}

bool QIVFirmwareBlocksPort::ReadFlash(uint16_t address, uint32_t flashAddress, uint32_t length,
                                      std::vector<uint8_t>& out) {
    AddressTo(address);
    return ReadQIVFlash(call_, address, flashAddress, length, false, out);
}

// The order differs from WriteQIVFlash, which takes the sector count before the data. Sectors,
// both addresses and the chunk size are all 32-bit numbers, so the compiler would not notice a
// mix-up.
bool QIVFirmwareBlocksPort::WriteFlash(uint16_t address, std::span<const uint8_t> data, uint32_t sectors,
                                       uint32_t eraseAddress, uint32_t writeAddress, uint32_t chunk,
                                       const std::string& prefix, const std::string& erasePrefix) {
    AddressTo(address);
    return WriteQIVFlash(call_, address, false, kFlashFrameWaitMs, true, sectors, data, eraseAddress,
                         writeAddress, chunk, prefix, erasePrefix);
}

bool QIVFirmwareBlocksPort::WriteFlashMark(uint16_t address, uint32_t signalAddress,
                                           const std::string& prefix) {
    AddressTo(address);
    return WriteQIVFlashMark(call_, address, signalAddress, prefix);
}

bool QIVFirmwareBlocksPort::WriteFlashMarkLength(uint16_t address, uint32_t signalAddress,
                                                 uint32_t dataLength, const std::string& prefix) {
    AddressTo(address);
    return WriteQIVFlashMarkLength(call_, address, signalAddress, dataLength, prefix);
}

// model_ is the one from the last successful FindModel; the method takes no model of its own and
// does not look it up.
bool QIVFirmwareBlocksPort::WriteTxcFirmware(uint16_t cardAddress, std::span<const uint8_t> image,
                                             uint8_t appIndex, uint16_t controllerType,
                                             const std::string& prefix, const std::string& erasePrefix) {
    AddressTo(cardAddress);
    return WriteQIVTxcFirmware(call_, cardAddress, image, appIndex, controllerType, model_, prefix,
                               erasePrefix);
}

// Hands over the device number and not an address, and does not go through AddressTo as
// SendControl does.
bool QIVFirmwareBlocksPort::SendControlChecked(uint8_t device, uint8_t b0, uint8_t b1, uint8_t b2,
                                               uint8_t kind) {
    return SendQIVControlChecked(call_, device, b0, b1, b2, kind);
}

bool QIVFirmwareBlocksPort::SendControl(uint16_t address, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    AddressTo(address);
    return SendQIVControl(call_, address, b0, b1, b2, b3, true, false);
}

bool QIVFirmwareBlocksPort::RestartDevice(uint8_t device, uint8_t code, uint32_t waitMs,
                                          const std::string& prefix) {
    AddressTo(QIVDeviceAddress(device));
    // Must follow AddressTo, which would otherwise overwrite this timeout with the normal one. It
    // stays in force until the next AddressTo.
    call_.link.nReadWaitTimeOut = call_.state.QIVCmd84WaitTimeout;
    // No address is passed here, so the restart depends on the packet having been addressed above;
    // RestartCard passes its address along as well.
    return RestartQIVWith(call_, code, waitMs, prefix);
}

bool QIVFirmwareBlocksPort::RestartCard(uint16_t cardAddress, uint32_t waitMs, const std::string& prefix) {
    AddressTo(cardAddress);
    call_.link.nReadWaitTimeOut = call_.state.QIVCmd84WaitTimeout;
    return RestartQIV(call_, cardAddress, waitMs, prefix);
}

// A negative count is taken as zero steps, because -1 cast to unsigned would become 4294967295.
// The wait itself still receives the count unchanged.
bool QIVFirmwareBlocksPort::WaitStatusBit(const std::string& prefix, uint8_t device, unsigned bit,
                                          uint32_t pauseMs, int32_t count) {
    // The wait counts its own progress out of `count` steps.
    TQIVSteps steps(call_, static_cast<uint32_t>(count > 0 ? count : 0));
    return WaitQIVStatusBit(call_, prefix, device, bit, pauseMs, count, steps);
}

}  // namespace kav::vp
