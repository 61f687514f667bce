#pragma once
// One request of the communication worker: what SendCommand stores, and what an operation is given
// when the worker runs it.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/link/commands/command_primitives.h"
#include "config/link/frame/phy1_packet.h"
#include "config/link/guard/link_guard.h"
#include "config/model/common/enums.h"
#include "config/model/common/records.h"
#include "config/model/common/send_type.h"
#include "config/model/linksettings/link_settings.h"
#include "platform/win/messages.h"

namespace kav::cfg {
class TTx;
class TTxc;
}  // namespace kav::cfg

namespace kav::link {

// A data block handed to the worker: shared with the caller, not copied.
using TSharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

// The video processor's parameter record and schedule task list, as copies that the request owns.
struct TQIVParas {
    std::any value;
};
struct TQIVTaskList {
    std::any value;
};

// The data a request carries, one struct per shape; a request kind reads the shape it expects with
// TWorkerRequest::ArgsAs. Pointers to the screen objects are not owned: the caller keeps them alive
// until the request has finished.

// A data block.
struct TDataRequest {
    TSharedBytes SendChar;
    uint32_t nSendLength = 0;
};

// A firmware file and how to write it; with the sending device or the sending card it concerns.
struct TFirmwareRequest {
    TSharedBytes SendChar;
    uint32_t nSendLength = 0;
    cfg::TFirmwareType FirmwareType = cfg::Type_Fcg;
    bool ReConfig = false;
    cfg::TTx* Tx = nullptr;
    cfg::TTxc* Txc = nullptr;
};

// Several firmware parts checked against their check words.
struct TCheckedFirmwareRequest {
    std::vector<TSharedBytes> SendChars;
    std::vector<uint32_t> nSendLengths;
    cfg::TWordThrdArray Check;
    cfg::TFirmwareType FirmwareType = cfg::Type_Fcg;
    bool ReConfig = false;
    cfg::TTx* Tx = nullptr;
};

// A screen of a sending device, with its scan description when the kind sends one.
struct TScreenRequest {
    uint32_t ScreenOrd = 0;
    cfg::TTx* Tx = nullptr;
    nlohmann::ordered_json ScanObj;
};

// Saving the receiving-card parameter blocks: the eleven block-written flags (MPARA ... RowOrder).
struct TSaveBlocksRequest {
    cfg::TTx* Tx = nullptr;
    TBlockFlags Blocks{};
};

// The fields of a smart-scan step.
struct TSmartScanArgs {
    uint32_t nScreenOrd = 0;
    uint32_t nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    uint16_t Dst_addr = 0;
    uint32_t StartDst_addr = 0;
    uint32_t ReadSrc_addr = 0;
    uint32_t rxcDataFlowWaitTime = 0;
    bool bSendConfig = false;
    nlohmann::ordered_json ScanObj;
    bool bVarSTableLen = false;
    uint16_t CurFirmware = 0;
    uint16_t CurFunction_Code = 0;
    uint8_t nDefScan = 0;
    uint16_t nRealWidth = 0, nRealHeight = 0;
    uint8_t nDA = 0, nOE = 0;
    cfg::TTx* Tx = nullptr;
    bool bSmarted = false;
};

// One item of the video processor: its address, value, type and how many addresses it applies to.
struct TQIVItemRequest {
    uint8_t qiv_addr = 0;
    uint16_t qiv_data = 0;
    uint16_t qiv_type = 0;
    uint8_t qiv_AddressNo = 0;
    bool ApplyAll = false;
    uint16_t qiv_SpecialSign = 0;
};

// A data block for the video processor.
struct TQIVDataRequest {
    TSharedBytes SendChar;
    uint32_t nSendLength = 0;
    uint16_t qiv_type = 0;
    uint8_t qiv_AddressNo = 0;
    bool ApplyAll = false;
};

struct TQIVParasRequest {
    TQIVParas VPH_Paras;
    bool ApplyAll = false;
    uint16_t qiv_SpecialSign = 0;
};

struct TQIVTaskListRequest {
    TQIVTaskList QIV_TaskList;
    bool ApplyAll = false;
};

// The request data: empty, one of the structs above, or an operation's own struct.
using TRequestArgs = std::any;

struct TWorkerRequest {
    cfg::TSendType SendType = cfg::SendType_Txc_Version;
    std::string MessageStr;
    win::WindowHandle hdl = 0;
    TRequestArgs Args;

    // The request's data when it has the shape `T`; nullptr otherwise.
    template <typename T>
    const T* ArgsAs() const {
        return std::any_cast<T>(&Args);
    }
};

// What an operation of the worker is given: the guard and link, the request packet (source 0xF010),
// the status record of its reports, the window, and the request.
struct TWorkerJob {
    TLinkGuard& guard;
    TCommunication& link;
    TPhy1Packet& packet;
    cfg::tag_SendStatus& status;
    const TWorkerRequest& request;

    win::WindowHandle wnd() const { return request.hdl; }
    TCommandCall Call() { return TCommandCall{guard, link, packet, status, request.hdl}; }
};

// An operation: true on success; on failure it leaves its TSendResult in the link.
using TWorkerOperation = std::function<bool(TWorkerJob& job)>;

}  // namespace kav::link
