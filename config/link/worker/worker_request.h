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
#include "config/link/settings/link_settings.h"
#include "config/model/common/enums.h"
#include "config/model/common/records.h"
#include "config/model/common/send_type.h"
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

struct TWorkerRequest {
    cfg::TSendType SendType = cfg::SendType_Txc_Version;
    std::string MessageStr;
    win::WindowHandle hdl = 0;
    TSharedBytes SendChar;
    uint32_t nSendLength = 0;
    std::vector<TSharedBytes> SendChars;
    std::vector<uint32_t> nSendLengths;
    cfg::TFirmwareType FirmwareType = cfg::Type_Fcg;
    bool ReConfig = false;
    cfg::TWordThrdArray Check;
    uint32_t ScreenOrd = 0;
    nlohmann::ordered_json ScanObj;
    cfg::TTx* Tx = nullptr;    // not owned
    cfg::TTxc* Txc = nullptr;  // not owned
    TBlockFlags Blocks{};      // MPARA ... RowOrder chosen for saving
    // Smart-scan steps.
    uint32_t nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    uint16_t Dst_addr = 0;
    uint32_t StartDst_addr = 0;
    bool bSendConfig = false;
    uint16_t nRealWidth = 0, nRealHeight = 0;
    uint8_t nDA = 0, nOE = 0;
    uint8_t DefScan = 0;
    bool bSmarted = false;
    bool bVarSTableLen = false;
    uint8_t CurFirmware = 0, CurFirmware2nd = 0;
    uint16_t CurFunction_Code = 0, CurFunction_Code2nd = 0;
    uint32_t ReadSrc_addr = 0;
    uint32_t rxcDataFlowWaitTime = 0;
    // Video processor.
    bool ApplyAll = false;
    uint8_t qiv_addr = 0;
    uint8_t qiv_AddressNo = 0;
    uint16_t data1 = 0, data2 = 0, data3 = 0, data4 = 0;
    uint16_t qiv_data = 0;
    uint16_t qiv_type = 0;
    uint16_t qiv_SpecialSign = 0;
    TQIVParas VPH_Paras;
    TQIVTaskList QIV_TaskList;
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
