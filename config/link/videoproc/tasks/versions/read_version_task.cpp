/*
 * Collects the version of each part of a device into one firmware record and sends it as a report.
 * The processor is read first, because a type that differs from the expected one ends the task;
 * then come the bar code, the sending cards, the DSPs and the FPGAs as far as the profile enables
 * them. A part that fails is flagged in the record and the reading goes on. The packet's
 * addressing is shared, so each read sets it anew, and skipped parts still add their steps to keep
 * the progress total right.
 */
#include "config/link/videoproc/tasks/versions/read_version_task.h"

#include "config/link/videoproc/protocol/commands/device_blocks.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/identify/qiv_identify.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_write_task_lines.h"

namespace kav::vp {

namespace {

// Where the parts answer: the built-in sending cards through the processor with the sending-card
// class, the first DSP beside the processor.
constexpr std::uint16_t kTxc1Address = 0xF000;
constexpr std::uint16_t kTxc2Address = 0xF001;
constexpr std::uint8_t kSendCardClass = 0;
constexpr std::uint16_t kDspAddressBase = 0xF200;
// The selection of device n behind the first one goes to every device.
constexpr std::uint8_t kAllDevices = 0;

// Part codes of the part-version read.
enum QIVPartCode : std::uint8_t {
    kPartDsp1 = 0xB0,
    kPartFpga1 = 0xB2,
    kPartFpga2 = 0xB3,
    kPartDsp2 = 0xB4,
    kPartFpga3 = 0xB5,
};

constexpr std::uint8_t kBarCodeSelector = 31;

// Protocols 1 to 3 answer in the dated version form and 0 in the plain one; other values match
// neither.
bool IsLaterGeneration(std::uint16_t protocol) {
    return protocol >= 1 && protocol <= 3;
}

std::string ReadVersionText(const char* part) {
    return TrFormat("Read %s version", part);
}

class ReadVersion {
  public:
    ReadVersion(QIVTaskEnv& env, const std::string& messageStr, const QIVReadVersion& request)
        : call_(env.call),
          profile_(env.profile),
          messageStr_(messageStr),
          req_(request),
          polls_(QIVIdlePolls(env.call)),
          steps_(env.call, 2 * polls_ + 10),
          deviceAddress_(QIVDeviceAddress(request.device)) {}

    bool Run() {
        call_.status.bMessageExist = false;
        ReadProcessor();
        steps_.Step();
        // The comparison is made whether or not the identify succeeded, so the type in the record
        // decides if the other parts are read.
        if (record_.MCU_Version.QIV_Type != req_.type) {
            steps_.Set(steps_.total());
            call_.link.SendResult = cfg::seQIVTypeErr;
            call_.Say(TrFormat("%s type is different!", "Video processor") + QIVTextReconnect());
            return false;
        }
        if (req_.applyAll) return false;

        ReadBarCode();
        steps_.Step();
        ReadSendingCards();
        ReadDsp1();
        steps_.Step();
        ReadDsp2();
        ReadFpgas();

        // With a failed part the text ends in the "done" word instead of "ok", and the record is
        // still sent with its flags.
        call_.status.szMessagestr = messageStr_ + (ok_ ? QIVTextOk() : QIVTextDone());
        record_.Address_No = req_.device;
        SendQIVDataReport(call_, QIVReport_Firmware, record_);
        // The final result depends on Setup_Enable alone and replaces the code that Failed() left,
        // so a failed part does not by itself make the task return false.
        if (record_.MCU_Version.Setup_Enable) {
            call_.link.SendResult = cfg::seOK;
            return true;
        }
        call_.link.SendResult = cfg::seUnableSetup;
        return false;
    }

  private:
    // A part that did not answer: marked, and the task's closing word changes.
    void Failed(bool& flag) {
        flag = true;
        ok_ = false;
        call_.link.SendResult = cfg::seQIVTypeErr;
    }

    // Identifies what the frame is addressed to, in the version form of the model's generation.
    bool Identify(std::uint16_t address, const std::string& text, cfg::tag_QIVVersion& version) {
        if (profile_.QIV_Protocol == 0) {
            return IdentifyQIVDevice(call_, address, text, version, true, 1);
        }
        if (IsLaterGeneration(profile_.QIV_Protocol)) {
            return IdentifyQIVDeviceDated(call_, address, text, version, true, 1);
        }
        return false;
    }

    void ReadProcessor() {
        call_.AddressDevice(req_.device);
        if (!Identify(deviceAddress_, ReadVersionText("MCU"), record_.MCU_Version))
            Failed(record_.MCU_Failed);
    }

    void ReadBarCode() {
        if (!profile_.Enable_BarCode) return;
        call_.AddressDevice(req_.device);
        if (!ReadQIVBarCode(call_, deviceAddress_, TrFormat("Read the bar code of %s", kDeviceWord),
                            kBarCodeSelector, record_.BarCode_Data)) {
            // A missing bar code sets its flag but leaves ok_ alone, so the closing text can still
            // be "ok".
            record_.BarCode_Faild = true;
        }
    }

    // Addresses a built-in sending card through the processor.
    void AddressSendingCard(std::uint16_t address) {
        call_.AddressDevice(req_.device);
        // The card's destination and class are set after AddressDevice, so that they are what the
        // packet holds when it is sent.
        call_.packet.SetDst_addr(address);
        call_.packet.SetController_Class(kSendCardClass);
    }

    void ReadSendingCards() {
        if (!profile_.Enable_Txc1 && !profile_.Enable_Txc2) {
            // Stands for the three steps of the normal path: selection, first card, second card.
            AddSteps(steps_, 3);
            return;
        }
        bool card1 = profile_.Enable_Txc1;
        bool card2 = profile_.Enable_Txc2;
        if (profile_.Cascade_Enable) {
            // Device n is selected before its cards are reached.
            call_.AddressDevice(kAllDevices);
            QIVExtendedError error = QIVExtendedError::kNone;
            QIVBytes answer;
            // The selection goes out under address 0 and carries the wanted device number and its
            // model as arguments. If it fails, neither card is read and the failure is recorded in
            // the first card's flag.
            if (!ExchangeQIVExtended(call_, QIVDeviceAddress(kAllDevices), TrFormat("Select %s", kDeviceWord),
                                     error, answer, {}, 0, 0, 0, req_.device, record_.MCU_Version.QIV_Type)) {
                card1 = card2 = false;
                Failed(record_.Txc1_Failed);
            }
        }
        steps_.Step();

        if (card1) {
            // The first card is called FPGA1 only when a second one exists on generations 1 to 3;
            // otherwise the text says FPGA.
            const bool numbered = IsLaterGeneration(profile_.QIV_Protocol) && profile_.Enable_Txc2;
            AddressSendingCard(kTxc1Address);
            if (!Identify(kTxc1Address, ReadVersionText(numbered ? "FPGA1" : "FPGA"), record_.Txc1_Version)) {
                Failed(record_.Txc1_Failed);
            }
        }
        steps_.Step();
        if (card2) {
            AddressSendingCard(kTxc2Address);
            if (!Identify(kTxc2Address, ReadVersionText("FPGA2"), record_.Txc2_Version))
                Failed(record_.Txc2_Failed);
        }
        steps_.Step();
    }

    void ReadDsp1() {
        const std::string text = ReadVersionText(profile_.Enable_DSP2 ? "DSP1" : "DSP");
        if (!WaitQIVReady(call_, text, req_.device, steps_)) {
            record_.DSP1_Failed = true;  // the wait has told the user and set the busy result
            ok_ = false;
            return;
        }
        // Each device's DSP has its own address: device 3 is reached at 0xF203.
        const auto address = static_cast<std::uint16_t>(kDspAddressBase + req_.device);
        call_.AddressDevice(req_.device);
        call_.packet.SetDst_addr(address);
        bool read = false;
        if (profile_.QIV_Protocol == 0) {
            read = ReadQIVPartVersion(call_, address, text, kPartDsp1, record_.DSP1_Version);
        } else if (IsLaterGeneration(profile_.QIV_Protocol)) {
            read = ReadQIVPartVersionDated(call_, address, text, kPartDsp1, record_.DSP1_Version);
        } else {
            return;
        }
        if (!read) Failed(record_.DSP1_Failed);
    }

    void ReadDsp2() {
        if (!profile_.Enable_DSP2 || !IsLaterGeneration(profile_.QIV_Protocol)) {
            // Covers the ready wait and the closing step that are skipped here.
            AddSteps(steps_, polls_ + 1);
            return;
        }
        const std::string text = ReadVersionText("DSP2");
        if (!WaitQIVReady(call_, text, req_.device, steps_)) {
            record_.DSP2_Failed = true;
            ok_ = false;
        } else {
            ReadPart(text, kPartDsp2, record_.DSP2_Version, record_.DSP2_Failed);
        }
        steps_.Step();
    }

    void ReadFpgas() {
        const bool several = profile_.Enable_FPGA2 || profile_.Enable_FPGA3;
        struct Part {
            bool enabled;
            const char* word;
            QIVPartCode code;
            cfg::tag_QIVVersion& version;
            bool& failed;
        };
        // Each row refers directly to fields of record_, so ReadPart fills the record and its
        // failure flag without copying back.
        Part parts[] = {
            {profile_.Enable_FPGA1, several ? "FPGA1" : "FPGA", kPartFpga1, record_.FPGA1_Version,
             record_.FPGA1_Failed},
            {profile_.Enable_FPGA2, "FPGA2", kPartFpga2, record_.FPGA2_Version, record_.FPGA2_Failed},
            {profile_.Enable_FPGA3, "FPGA3", kPartFpga3, record_.FPGA3_Version, record_.FPGA3_Failed},
        };
        for (Part& part : parts) {
            if (part.enabled) ReadPart(ReadVersionText(part.word), part.code, part.version, part.failed);
            // Disabled parts count a step too, because the total includes all three.
            steps_.Step();
        }
    }

    // A part on the processor's own address.
    void ReadPart(const std::string& text, std::uint8_t code, cfg::tag_QIVVersion& version, bool& failed) {
        call_.AddressDevice(req_.device);
        if (!ReadQIVPartVersionDated(call_, deviceAddress_, text, code, version)) Failed(failed);
    }

    TQIVCall& call_;
    const tag_QIVRange& profile_;
    const std::string& messageStr_;
    const QIVReadVersion& req_;
    // Must stay declared before steps_, whose initializer uses it; members are initialized in
    // declaration order.
    const std::uint32_t polls_;
    TQIVSteps steps_;
    const std::uint16_t deviceAddress_;
    cfg::tag_QIVFirmware record_;
    bool ok_ = true;
};

}  // namespace

bool RunQIVReadVersionTask(QIVTaskEnv& env, const std::string& messageStr, const QIVReadVersion& request) {
    // The object keeps references to the text and the request, which is fine because it lives just
    // for this expression.
    return ReadVersion(env, messageStr, request).Run();
}

bool RunQIVReadVersionRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    const auto* item = request.ArgsAs<link::TQIVItemRequest>();
    if (item == nullptr) return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    // The fields are filled by position: device, expected type, applyAll. The request's qiv_addr
    // is not used for versions.
    return RunQIVReadVersionTask(env, request.MessageStr,
                                 {item->qiv_AddressNo, item->qiv_type, item->ApplyAll});
}

bool RunQIVReadVersionLine(TQIVCall& call, const TQIVTaskBlocks& blocks,
                           const link::TWorkerRequest& request) {
    return RunQIVWriteTaskLine(call, blocks,
                               [&](QIVTaskEnv& env) { return RunQIVReadVersionRequest(env, request); });
}

}  // namespace kav::vp
