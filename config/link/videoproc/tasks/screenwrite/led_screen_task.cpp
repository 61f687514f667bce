/*
 * Brings one device's LED-screen group into line with the record and writes only when the two
 * differ. An index table chosen by protocol tells the read, the comparison and the protocol 3 list
 * where each value sits. The values read serve twice: first to decide whether anything has to be
 * written, then, for protocol 3, to pick the triples, so the read has to precede both. Protocols 1
 * and 2 send the group as one block instead.
 */
#include <algorithm>
#include <array>
#include <optional>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/para_fields.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"
#include "config/link/videoproc/protocol/commands/register_maps.h"
#include "config/link/videoproc/tasks/screenwrite/screen_write_tasks.h"
#include "config/link/videoproc/tasks/screenwrite/write_task_helpers.h"

namespace kav::vp {

namespace {

// Parameter indexes of the LED-screen group by protocol.
struct LedIndexes {
    std::uint8_t w, h, mode;
    std::array<std::uint8_t, kQIVOutputCount> outputFirst;  // X, Y, W, H follow
};
// Output 2's width is its first index plus 2: 102 + 2 = 104 here, 109 + 2 = 111 for protocol 3.
constexpr LedIndexes kLed12{1, 2, 5, {96, 102, 108, 114}};
constexpr LedIndexes kLed3{101, 102, 100, {103, 109, 115, 121}};
// Lies between output 1 (103 to 106) and output 2 (from 109), so the short read of 101 to 108
// includes it.
constexpr std::uint8_t kLedFreq3 = 107;

// Compares only what the model supports: the frequency needs protocol 3 and Enable_OutFreq, and
// mode and outputs count only when the model splices. The caller must have read these indexes
// successfully.
bool Unchanged(const tag_QIVRange& profile, const LedIndexes& ix, const cfg::tag_QIVParameters& read,
               const cfg::TQIV_para& para) {
    if (QIVValueOf(read, ix.w) != para.LED_W || QIVValueOf(read, ix.h) != para.LED_H) return false;
    if (profile.QIV_Protocol == 3 && profile.Enable_OutFreq && QIVValueOf(read, kLedFreq3) != para.LED_Freq) {
        return false;
    }
    if (profile.Range_Splic_Mode == 0) return true;
    if (QIVValueOf(read, ix.mode) != para.DeviceMode) return false;
    for (int k = 1; k <= kQIVOutputCount; ++k) {
        const auto& o = QIVOutput(k);
        const std::uint8_t first = ix.outputFirst[static_cast<std::size_t>(k - 1)];
        // The order has to match the index layout X, Y, W, H, because position i is compared with
        // index first + i.
        const std::array<QIVWordField, 4> fields{o.x, o.y, o.w, o.h};
        for (std::uint8_t i = 0; i < 4; ++i) {
            if (QIVValueOf(read, static_cast<std::uint8_t>(first + i)) != para.*fields[i]) return false;
        }
    }
    return true;
}

// Protocol 3: the splicing mode whenever the model splices, then what differs.
QIVBytes ChangedList(const tag_QIVRange& profile, const cfg::tag_QIVParameters& read,
                     const cfg::TQIV_para& para) {
    QIVBytes list;
    const auto add = [&](std::uint8_t index) { AppendQIVParaItemProto3(index, para, list); };
    const auto addIfChanged = [&](std::uint8_t index) {
        // Compares the value as it would be written to the register, not the raw record field.
        if (QIVRegisterWriteValue(QIVRegisterMap::kGeneration3, index, para) != QIVValueOf(read, index))
            add(index);
    };
    // Sent even when equal, so a splicing model's list is never empty.
    if (profile.Range_Splic_Mode > 0) add(kLed3.mode);
    addIfChanged(kLed3.w);
    addIfChanged(kLed3.h);
    if (profile.Enable_OutFreq) addIfChanged(kLedFreq3);
    if (profile.Range_Splic_Mode > 0) {
        // Outputs beyond the model's count are not sent, and the upper bound keeps k - 1 inside
        // outputFirst.
        const int outputs = std::min<int>(profile.Range_LED_OutCount, kQIVOutputCount);
        for (int k = 1; k <= outputs; ++k) {
            const std::uint8_t first = kLed3.outputFirst[static_cast<std::size_t>(k - 1)];
            for (std::uint8_t i = 0; i < 4; ++i)
                addIfChanged(static_cast<std::uint8_t>(first + i));
        }
    }
    return list;
}

}  // namespace

bool RunQIVLedScreenTask(QIVTaskEnv& env, const std::string& messageStr, bool applyAll,
                         const cfg::TQIV_para& para) {
    TQIVCall& call = env.call;
    const std::uint8_t device = para.Address_No;
    // Each of the two waits counts the poll number; the other three steps are the device check,
    // the read and the write. With 3 polls the total is 9.
    TQIVSteps steps(call, 2 * QIVIdlePolls(call) + 3);
    cfg::tag_QIVVersion version;
    if (const std::optional<bool> ended =
            QIVCheckEnds(CheckQIVDevice(env, device, para.QIV_Type, applyAll, steps, version)))
        return *ended;
    const std::uint16_t protocol = env.profile.QIV_Protocol;
    if (protocol < 1 || protocol > 3) return true;
    const bool splices = env.profile.Range_Splic_Mode > 0;
    const LedIndexes& ix = protocol == 3 ? kLed3 : kLed12;

    cfg::tag_QIVParameters read;
    bool readOk = false;
    if (protocol == 3) {
        // A splicing model needs 100 to 126, which covers mode, size, frequency and all outputs;
        // otherwise 101 to 108 is enough.
        readOk =
            splices ? ReadQIVValues(call, device, 100, 27, read) : ReadQIVValues(call, device, 101, 8, read);
    } else {
        readOk = splices ? ReadQIVValues(call, device, 0, kQIVBlockCount12, read)
                         : ReadQIVValues(call, device, 1, 2, read);
    }
    steps.Step();
    // A failed read does not end the task: it only rules out the early exit, and the write
    // follows.
    if (readOk && Unchanged(env.profile, ix, read, para)) {
        SayQIVResult(call, messageStr + QIVTextOk(), cfg::seOK);
        return true;
    }
    if (!WaitQIVReady(call, messageStr, device, steps)) return false;

    call.AddressDevice(device);
    const bool written = protocol == 3
                             ? WriteQIVTriples(call, device, messageStr, ChangedList(env.profile, read, para))
                             : WriteQIVLedScreen(call, QIVDeviceAddress(device), messageStr,
                                                 ToByte(QIVSubCommand::kLedScreenBlock), para);
    if (!written) {
        SayQIVResult(call, messageStr + QIVTextFailed() + QIVTextNotDone(), cfg::seqivSetupErr);
        return false;
    }
    call.Say(messageStr + QIVTextOk());
    steps.Step();
    // The results of this wait and of the read-back are not evaluated; after a successful write
    // the task ends with seOK.
    WaitQIVFinished(call, QIVTextQuery(), device, steps);
    ReadBackQIVBlock(call, protocol, device, version.QIV_Type);
    SayQIVResult(call, messageStr + QIVTextOk(), cfg::seOK);
    return true;
}

}  // namespace kav::vp
