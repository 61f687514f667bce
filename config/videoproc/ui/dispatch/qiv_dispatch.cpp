/*
 * Turns a console action into a request for the communication worker. A handler first asks
 * LinkBusy, then looks up the parameter address and builds the status text, and calls the queueing
 * method that fits its payload. Each of those packs its own request type and ends in Queue, the
 * one place that touches the worker.
 */
#include "config/videoproc/ui/dispatch/qiv_dispatch.h"

#include <memory>

#include <spdlog/spdlog.h>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"

namespace kav::vp {

// Returns copies of the two values, so a later change to the working copy does not redirect a
// request already built from them.
TQIVDeviceAddress QIVDeviceAddressOf(const cfg::TQIV_para& workingCopy) {
    return {workingCopy.QIV_Type, workingCopy.Address_No};
}

// Empty has two causes: a protocol above 3, or a column left empty for that generation. With
// columns {43, 62, 68}, protocol 2 gives 62 and protocol 4 gives nothing.
std::optional<std::uint8_t> QIVParamAddress(const TQIVParamColumns& columns, std::uint16_t protocol) {
    switch (protocol) {
        case 0:
            return columns.protocol0;
        case 1:
        case 2:
            return columns.protocol12;
        case 3:
            return columns.protocol3;
        default:
            return std::nullopt;
    }
}

// The caption is translated separately and put in front unchanged, so any separator must be part
// of its own text.
std::string QIVRequestText(const char* format, const char* caption) {
    std::string text = TrFormat(format, kDeviceWord);
    if (caption != nullptr) text = Tr(caption) + text;
    return text;
}

TQIVDispatcher::TQIVDispatcher(link::TLinkGuard& guard, link::TCommunication& link,
                               link::TCommunicateThread* worker, win::WindowHandle window)
    : guard_(guard), link_(link), worker_(worker), window_(window) {}

// Any result other than Busy counts as free.
bool TQIVDispatcher::LinkBusy() {
    return guard_.IsLinkBusy(link_, window_) == link::AcquireResult::Busy;
}

// Without a worker it returns before the link's SendType is touched, so a refused request leaves
// the link as it was.
bool TQIVDispatcher::Queue(cfg::TSendType kind, const std::string& text, link::TRequestArgs args) {
    if (worker_ == nullptr) {
        spdlog::warn("video processor console: no communication worker for request {}",
                     static_cast<int>(kind));
        return false;
    }
    // Set before the hand-over, so that the worker finds the kind of this request and not of the
    // previous one.
    link_.SendType = kind;
    worker_->SendCommand(link_, text, window_, std::move(args));
    return true;
}

// Connecting carries empty arguments: no device is addressed.
bool TQIVDispatcher::QueueConnect(const std::string& text) {
    return Queue(cfg::SendType_QIV_Connecting, text, {});
}

// For requests that need only the device; the item's parameter address, value and special sign
// keep their defaults.
bool TQIVDispatcher::QueueAddressed(cfg::TSendType kind, const std::string& text, TQIVDeviceAddress device,
                                    bool applyAll) {
    link::TQIVItemRequest item;
    item.qiv_type = device.qivType;
    item.qiv_AddressNo = device.addressNo;
    item.ApplyAll = applyAll;
    return Queue(kind, text, item);
}

bool TQIVDispatcher::QueueOneValue(cfg::TSendType kind, const std::string& text, std::uint8_t paramAddress,
                                   std::uint16_t value, TQIVDeviceAddress device, bool applyAll,
                                   std::uint16_t specialSign) {
    link::TQIVItemRequest item;
    item.qiv_addr = paramAddress;
    item.qiv_data = value;
    item.qiv_type = device.qivType;
    item.qiv_AddressNo = device.addressNo;
    item.ApplyAll = applyAll;
    item.qiv_SpecialSign = specialSign;
    return Queue(kind, text, item);
}

bool TQIVDispatcher::QueueParameterRecord(cfg::TSendType kind, const std::string& text,
                                          const cfg::TQIV_para& record, bool applyAll,
                                          std::uint16_t specialSign) {
    // The request keeps its own copy: the console goes on editing its working copy.
    auto copy = std::make_shared<cfg::TQIV_para>();
    copy->Assign(record);
    link::TQIVParasRequest request;
    request.VPH_Paras.value = std::shared_ptr<cfg::TQIV_para>(std::move(copy));
    request.ApplyAll = applyAll;
    request.qiv_SpecialSign = specialSign;
    return Queue(kind, text, request);
}

bool TQIVDispatcher::QueueDataBlock(cfg::TSendType kind, const std::string& text,
                                    std::vector<std::uint8_t> bytes, TQIVDeviceAddress device,
                                    bool applyAll) {
    link::TQIVDataRequest block;
    // The length is read before the bytes are moved into the shared block; afterwards the vector's
    // size could no longer be relied on.
    block.nSendLength = static_cast<std::uint32_t>(bytes.size());
    block.SendChar = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    block.qiv_type = device.qivType;
    block.qiv_AddressNo = device.addressNo;
    block.ApplyAll = applyAll;
    return Queue(kind, text, block);
}

}  // namespace kav::vp
