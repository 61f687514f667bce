/*
 * Reads, saves, clears and loads the numbered parameter sets of a device. The request functions
 * unpack the worker's arguments and call the tasks, which branch on the protocol generation: 0
 * works on flash sectors and control commands, the others on a status word, a mode query or a
 * register write. The steps share the call's packet addressing, its status text and the link's
 * SendResult, so a later step can overwrite what an earlier one left. A refused prompt or an empty
 * mode ends a task with true, while a failed exchange mostly ends it with false.
 */
#include "config/link/videoproc/tasks/usermode/user_mode_tasks.h"

#include <chrono>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/control_blocks.h"
#include "config/link/videoproc/protocol/commands/flash_blocks.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/regwrite/write_com_para_task.h"
#include "config/link/videoproc/tasks/screenwrite/write_task_helpers.h"
#include "config/link/videoproc/tasks/usermode/user_mode_image.h"
#include "platform/win/gettext.h"
#include "platform/win/prompt.h"

namespace kav::vp {

namespace {

constexpr std::uint8_t kModeWordIndex12 = 18;
constexpr std::uint8_t kModeWordIndex3 = 54;
constexpr std::uint32_t kModeImageMemory = 0;
// Frames after the identify go to every device's common address.
constexpr std::uint16_t kCommonAddress = kQIVAddressBase;

// The user-mode signs of the register write task.
enum UserModeSign : std::uint16_t { kLoadSign = 0, kSaveSign = 1, kClearSign = 2 };

// Control codes (command 0xA0).
constexpr std::uint8_t kUpdateMode = 0x08, kLoadMode = 0x07, kModeGroup = 0x0F;
constexpr std::uint8_t kAfterErase0 = 0x04, kAfterErase1 = 0x10, kAfterErase3 = 0x10;

constexpr const char* kNoParameters = win::N_("No parameters in user mode %d!");
constexpr const char* kCoverQuestion = win::N_("User mode %d has parameters, whether or not covered?");
constexpr const char* kHasParameters = win::N_("User mode %d has parameters!");
constexpr const char* kClearQuestion = win::N_("Whether to clear parameters in user mode %d?");
constexpr const char* kClearCancelled = win::N_("Cancel clearing parameters in user mode %d!");
constexpr const char* kWriting = win::N_("Writing parameters to user mode %d flash");
constexpr const char* kUpdating = win::N_("Update user mode %d parameters");
constexpr const char* kErasing = win::N_("Erase user mode %d flash");

// Translates the format first and then replaces the first %d, so a translation may put the number
// anywhere. With number 3 the untranslated kNoParameters becomes "No parameters in user mode 3!".
// A text without %d is returned unchanged.
std::string WithNumber(const char* format, int number) {
    std::string text = Tr(format);
    if (const auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

std::string VersionPrefix() {
    return TrFormat("Read %s version", kDeviceWord);
}

// Without a prompter the answer counts as a refusal, so a save does not overwrite a filled mode
// and a clear does not erase one it found filled.
bool Ask(TQIVCall& call, const std::string& text) {
    win::Prompter* prompter = call.guard.prompter();
    if (prompter == nullptr) return false;
    return prompter->Ask({text, Tr(kPromptCaption), win::PromptButtons::OkCancel,
                          win::PromptIcon::Question}) == win::PromptResult::Ok;
}

void Pause(TQIVCall& call, std::uint32_t ms) {
    call.guard.clock().SleepFor(std::chrono::milliseconds(ms));
}

// The text of a failed step; the exchange's code stays.
bool Fail(TQIVCall& call, std::string text) {
    call.Say(std::move(text));
    return false;
}

// Ends the task with true and seOK after telling the user why nothing more is done.
bool Done(TQIVCall& call, std::string text) {
    SayQIVResult(call, std::move(text), cfg::seOK);
    return true;
}

// Protocol 3 keeps the user-mode word at index 54; any other value gets 18. Callers handle
// protocol 0 before they come here.
std::uint16_t ModeWordIndex(std::uint16_t protocol) {
    return protocol == 3 ? kModeWordIndex3 : kModeWordIndex12;
}

// Identifies device n and compares its model (save, clear and load): true to go on.
bool IdentifyExpected(QIVTaskEnv& env, std::uint8_t device, std::uint16_t expectedType, TQIVSteps* steps) {
    TQIVCall& call = env.call;
    call.status.bMessageExist = false;
    const std::string prefix = VersionPrefix();
    call.AddressDevice(device);
    cfg::tag_QIVVersion version;
    // An environment without an identify function is treated like a device that did not answer.
    if (!env.identify || !env.identify(call, QIVDeviceAddress(device), prefix, version, true, 1)) {
        SayQIVResult(call, prefix + QIVTextFailed() + QIVTextReconnect(), cfg::seQIVTypeErr);
        return false;
    }
    // The load passes a step counter; save and clear pass null because they count no steps here.
    if (steps != nullptr) steps->Step();
    if (version.QIV_Type != expectedType) {
        SayQIVResult(call, TrFormat("%s type is different!", "Video processor") + QIVTextReconnect(),
                     cfg::seQIVTypeErr);
        return false;
    }
    return true;
}

// Reads the first byte of mode m's sector from the common address; none when the read failed. A reply
// without the byte counts as an empty mode.
std::optional<bool> ModeHoldsParameters(QIVTaskEnv& env, std::uint8_t device, std::uint8_t mode) {
    TQIVCall& call = env.call;
    call.packet.SetDst_addr(kCommonAddress);
    QIVBytes bytes;
    // One byte is enough, since the mark is the first byte of the sector. With a signal address of
    // 0x98000, mode 2 is read at 0x98000 + 2 * 4096 = 0x9A000.
    if (!ReadQIVFlash(call, QIVDeviceAddress(device),
                      QIVModeSectorAddress(env.profile.Mode_Firmware_Signal, mode), 1, true, bytes)) {
        // A failed read is kept apart from an empty mode because callers treat it differently:
        // save and load stop, clear goes on to erase.
        return std::nullopt;
    }
    return !bytes.empty() && bytes[0] == kQIVModeMark;
}

bool ReadMode0(QIVTaskEnv& env, const QIVModeLayoutFn& layoutOf, const std::string& messageStr,
               const QIVUserModeRequest& r, std::uint16_t type, TQIVSteps& steps) {
    TQIVCall& call = env.call;
    // The layout belongs to the model that answered, not to env.profile, which the other
    // generation-0 tasks use for the sector address.
    const QIVModeLayout layout = layoutOf ? layoutOf(type) : QIVModeLayout{};
    cfg::tag_UserParameters mode;
    const bool read =
        ReadQIVUserModeFlash(call, messageStr, QIVDeviceAddress(r.device),
                             QIVModeSectorAddress(layout.signal, r.mode), layout.length + 1, r.mode, mode);
    // Progress is completed before the result is looked at, so success and failure both end with a
    // full bar.
    FinishSteps(steps);
    if (!read) return Fail(call, messageStr + QIVTextFailed());
    mode.QIV_Type = type;
    // A mode without parameters is still a successful read: the record is reported and the result
    // is seOK, and just the text differs.
    call.status.szMessagestr =
        mode.Mode_Status ? messageStr + QIVTextOk() : WithNumber(kNoParameters, r.mode);
    SendQIVDataReport(call, QIVReport_UserMode, mode);
    SayQIVResult(call, call.status.szMessagestr, cfg::seOK);
    return true;
}

bool ReadMode123(QIVTaskEnv& env, const std::string& messageStr, const QIVUserModeRequest& r,
                 std::uint16_t type, std::uint16_t protocol, TQIVSteps& steps) {
    TQIVCall& call = env.call;
    const auto wordIndex = static_cast<std::uint8_t>(ModeWordIndex(protocol));
    cfg::tag_QIVParameters block;
    // The status word tells which modes hold parameters, so an empty mode can be answered without
    // querying its contents. The block that was read is also reported, as it carries a current
    // register value.
    const bool wordRead = ReadQIVValues(call, r.device, wordIndex, 1, block);
    std::uint16_t word = 0;
    if (wordRead) {
        word = QIVValueOf(block, wordIndex);
        ReportQIVBlock(call, block, type, r.device);
    }
    steps.Set(2);
    // The flags sit in the high byte: mode 0 is bit 8 and mode 2 is bit 10 (mask 0x0400). The
    // limit of 16 makes a mode above 7 count as empty instead of testing a bit outside the word.
    const unsigned bit = 8U + r.mode;
    const bool holds = bit < 16 && ((word >> bit) & 1U) != 0;
    // If the word could not be read it says nothing about the mode, so the device is asked
    // directly.
    if (holds || !wordRead) {
        cfg::tag_UserParameters mode;
        call.AddressDevice(r.device);
        const bool answered =
            QueryQIVUserMode(call, messageStr, QIVDeviceAddress(r.device),
                             static_cast<std::uint8_t>(QIVSubCommand::kUserModeQuery), r.mode, mode);
        FinishSteps(steps);
        if (!answered) return Fail(call, messageStr + QIVTextFailed());
        mode.QIV_Type = type;
        // These generations count modes from 0 while the text counts from 1, so mode 0 is shown as
        // user mode 1. ReadMode0 adds nothing because its modes already start at 1.
        call.status.szMessagestr =
            mode.Mode_Status ? messageStr + QIVTextOk() : WithNumber(kNoParameters, r.mode + 1);
        SendQIVDataReport(call, QIVReport_UserMode, mode);
        // A failed word read leaves its code even when the query answered.
        if (wordRead) call.link.SendResult = cfg::seOK;
        call.Report();
        return true;
    }
    // The word was read and the flag is clear: the record carries just the model and the mode
    // number, and no mode query is sent.
    cfg::tag_UserParameters empty;
    empty.QIV_Type = type;
    empty.Mode_Num = r.mode;
    call.status.szMessagestr = WithNumber(kNoParameters, r.mode + 1);
    SendQIVDataReport(call, QIVReport_UserMode, empty);
    FinishSteps(steps);
    SayQIVResult(call, call.status.szMessagestr, cfg::seOK);
    return true;
}

// Generations 1 to 3: the register write of the user-mode parameter.
bool WriteModeRegister(QIVTaskEnv& env, const std::string& messageStr, std::uint8_t device,
                       std::uint16_t type, std::uint8_t mode, UserModeSign sign) {
    // Load, save and clear write the same register with the mode number as value; the sign alone
    // tells them apart.
    QIVWriteComPara write;
    write.device = device;
    write.type = type;
    write.index = static_cast<std::uint8_t>(ModeWordIndex(env.profile.QIV_Protocol));
    write.value = mode;
    write.sign = sign;
    return RunQIVWriteComParaTask(env, messageStr, write);
}

}  // namespace

bool RunQIVReadModeUserTask(QIVTaskEnv& env, const QIVModeLayoutFn& layout, const std::string& messageStr,
                            const QIVUserModeRequest& r) {
    TQIVCall& call = env.call;
    TQIVSteps steps(call, 3);
    cfg::tag_QIVVersion version;
    switch (CheckQIVDevice(env, r.device, r.type, r.applyAll, steps, version)) {
        case QIVCheckOutcome::kFailed:
            return false;
        case QIVCheckOutcome::kApplyAll:
            // A request for all devices checks the device it names and reads nothing.
            call.link.SendResult = cfg::seOK;
            call.Report();
            return true;
        case QIVCheckOutcome::kProceed:
            break;
    }
    // The generation is taken from the model that was identified. The profile's value is used when
    // there is no lookup function or the lookup has no answer for that model.
    const std::uint16_t protocol =
        env.catalogProtocol ? env.catalogProtocol(version.QIV_Type).value_or(env.profile.QIV_Protocol)
                            : env.profile.QIV_Protocol;
    if (protocol == 0) return ReadMode0(env, layout, messageStr, r, version.QIV_Type, steps);
    return ReadMode123(env, messageStr, r, version.QIV_Type, protocol, steps);
}

// For generation 0 the order matters: identify the device, check the mark, ask before covering,
// write the image to memory, then send the update command. Stopping before the memory write leaves
// the stored mode as it was.
bool RunQIVSaveModeTask(QIVTaskEnv& env, const std::string& messageStr, std::uint8_t mode,
                        const cfg::TQIV_para& para) {
    if (env.profile.QIV_Protocol != 0)
        return WriteModeRegister(env, messageStr, para.Address_No, para.QIV_Type, mode, kSaveSign);
    TQIVCall& call = env.call;
    const std::uint8_t device = para.Address_No;
    if (!IdentifyExpected(env, device, para.QIV_Type, nullptr)) return false;
    const std::uint16_t source = QIVDeviceAddress(device);
    const auto holds = ModeHoldsParameters(env, device, mode);
    if (!holds) return Fail(call, messageStr + QIVTextFailed());
    // A refusal is not an error: the task reports that the mode has parameters and returns true
    // with seOK.
    if (*holds && !Ask(call, WithNumber(kCoverQuestion, mode)))
        return Done(call, WithNumber(kHasParameters, mode));

    const QIVModeImage image = BuildQIVModeSaveImage(para);
    call.Say(messageStr + Tr(kPleaseWait));
    // The image must be in the device's memory before the update command below, which carries the
    // mode number but no parameters. A failed write therefore ends the task before that command is
    // sent.
    if (!WriteQIVMemory(call, source, kModeImageMemory, image, call.state.QIVPackageDataLen, true))
        return Fail(call, WithNumber(kWriting, mode) + QIVTextFailed());

    const std::string update = WithNumber(kUpdating, mode);
    call.Say(update + Tr(kPleaseWait));
    if (!SendQIVControl(call, source, kUpdateMode, kModeGroup, 0x00, mode, true, true))
        return Fail(call, update + QIVTextFailed());
    return Done(call, messageStr + QIVTextOk());
}

// For generation 0 an empty mode ends the task without an erase, and a filled one is erased after
// the user agrees. When the mark cannot be read, no question is asked and the erase follows
// directly.
bool RunQIVClearModeTask(QIVTaskEnv& env, const std::string& messageStr, const QIVUserModeRequest& r) {
    if (env.profile.QIV_Protocol != 0)
        return WriteModeRegister(env, messageStr, r.device, r.type, r.mode, kClearSign);
    TQIVCall& call = env.call;
    if (!IdentifyExpected(env, r.device, r.type, nullptr)) return false;
    const std::uint16_t source = QIVDeviceAddress(r.device);
    // A failed read goes on to the erase.
    if (const auto holds = ModeHoldsParameters(env, r.device, r.mode)) {
        if (!*holds) return Done(call, WithNumber(kNoParameters, r.mode));
        if (!Ask(call, WithNumber(kClearQuestion, r.mode)))
            return Done(call, WithNumber(kClearCancelled, r.mode));
    }
    const std::string erase = WithNumber(kErasing, r.mode);
    call.Say(erase + Tr(kPleaseWait));
    call.packet.SetDst_addr(kCommonAddress);
    // The modes lie one sector apart, so erasing a single sector leaves the neighbouring modes
    // alone. With a signal address of 0x98000, mode 2 is erased at 0x9A000.
    if (!EraseQIVFlash(call, source, QIVModeSectorAddress(env.profile.Mode_Firmware_Signal, r.mode),
                       QIVEraseKind::kOneSector, true)) {
        return Fail(call, erase + QIVTextFailed());
    }
    call.Say(messageStr + Tr(kPleaseWait));
    // The control command follows a successful erase; if it fails, the task reports failure
    // although the sector has already been erased.
    if (!SendQIVControl(call, source, kAfterErase0, kAfterErase1, 0x00, kAfterErase3, true, true))
        return Fail(call, messageStr + QIVTextFailed());
    return Done(call, messageStr + QIVTextOk());
}

bool RunQIVSetupModeTask(QIVTaskEnv& env, const std::string& messageStr, const QIVUserModeRequest& r) {
    if (env.profile.QIV_Protocol != 0)
        return WriteModeRegister(env, messageStr, r.device, r.type, r.mode, kLoadSign);
    TQIVCall& call = env.call;
    const std::uint32_t polls = QIVIdlePolls(call);
    // The total is one step for identify, one for the load command, 2 * polls + 1 for the busy
    // loop and polls for the final wait. Paths that leave a phase early add its remaining steps to
    // keep to this sum.
    TQIVSteps steps(call, 3 * polls + 3);
    if (!IdentifyExpected(env, r.device, r.type, &steps)) return false;
    const std::uint16_t source = QIVDeviceAddress(r.device);
    const auto holds = ModeHoldsParameters(env, r.device, r.mode);
    if (!holds) return Fail(call, messageStr + QIVTextFailed());
    // An empty mode is not loaded; the user is told and the task ends with seOK.
    if (!*holds) return Done(call, WithNumber(kNoParameters, r.mode));

    call.Say(messageStr + Tr(kPleaseWait));
    if (!SendQIVControl(call, source, kLoadMode, kModeGroup, 0x00, r.mode, true, true)) {
        FinishSteps(steps);
        return Fail(call, messageStr + QIVTextFailed());
    }
    steps.Step();

    QIVModeStatus status;
    std::uint32_t polled = 0;
    // Each round pauses before it asks, so the first query comes one interval after the load
    // command. With polls = 10 there are at most 21 rounds, and a failed query ends the task at
    // once.
    for (std::uint32_t i = 0; i < 2 * polls + 1; ++i) {
        Pause(call, call.state.QIVIdlePollIntervalSpecial);
        steps.Step();
        ++polled;
        std::uint16_t value = 0;
        if (!QueryQIVStatus(call, source, kQIVStatusItemMode, value, call.state.QIVIdlePollInterval, true, 1))
            return Fail(call, messageStr + QIVTextFailed());
        status = DecodeQIVModeStatus(value);
        if (!status.busy) break;
    }
    // Makes up the rounds that were not needed: with polls = 10 and 4 rounds done, 20 - 3 = 17
    // steps are added, 21 in all. After the full 21 rounds the result is 0, so the unsigned
    // subtraction does not wrap.
    AddSteps(steps, 2 * polls - (polled - 1));

    // The loop can also end with the device still busy, so the last status is checked in full. For
    // mode 2 the value 0x82 passes, while 0x42 (busy), 0x02 (none active) and 0x83 (another mode)
    // fail. The status holds four bits of mode number, so a request above 15 cannot match.
    if (!QIVModeLoaded(status, r.mode)) {
        // These are the steps reserved for the final wait, which this path skips.
        AddSteps(steps, polls);
        call.Say(messageStr + QIVTextFailed());
        return false;
    }
    // No result is taken from this wait; whether the read below succeeds decides how the task
    // ends.
    WaitQIVFinished(call, QIVTextQuery(), r.device, call.state.QIVIdlePollInterval, steps);
    cfg::tag_QIVParameters block;
    // The parameters are read after the load and reported, so the receiver gets the values the
    // device now holds.
    if (!ReadQIVValues(call, r.device, 0, kQIVBlockCount0, block)) return false;
    call.status.szMessagestr = messageStr + QIVTextOk();
    ReportQIVBlock(call, block, r.type, r.device);
    call.link.SendResult = cfg::seOK;
    call.Report();
    return true;
}

bool RunQIVReadModeUserRequest(QIVTaskEnv& env, const QIVModeLayoutFn& layout,
                               const link::TWorkerRequest& request) {
    const auto* item = request.ArgsAs<link::TQIVItemRequest>();
    if (item == nullptr) return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    // The braces fill device, type, mode and applyAll by position, with the mode coming from
    // qiv_addr; reordering QIVUserModeRequest would change their meaning.
    return RunQIVReadModeUserTask(env, layout, request.MessageStr,
                                  {item->qiv_AddressNo, item->qiv_type, item->qiv_addr, item->ApplyAll});
}

bool RunQIVSaveModeRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    const auto* paras = request.ArgsAs<link::TQIVParasRequest>();
    const cfg::TQIV_para* para = QIVRequestPara(request);
    // Saving needs two things from the request, the mode number and the parameter record, and is
    // refused when either is absent.
    if (paras == nullptr || para == nullptr)
        return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    // The cast keeps the low eight bits of the sign as the mode number.
    return RunQIVSaveModeTask(env, request.MessageStr, static_cast<std::uint8_t>(paras->qiv_SpecialSign),
                              *para);
}

bool RunQIVClearModeRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    const auto* item = request.ArgsAs<link::TQIVItemRequest>();
    if (item == nullptr) return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    // The mode travels in qiv_addr here as well; the clear task does not look at applyAll.
    return RunQIVClearModeTask(env, request.MessageStr,
                               {item->qiv_AddressNo, item->qiv_type, item->qiv_addr, item->ApplyAll});
}

bool RunQIVSetupModeRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    const auto* item = request.ArgsAs<link::TQIVItemRequest>();
    if (item == nullptr) return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    return RunQIVSetupModeTask(env, request.MessageStr,
                               {item->qiv_AddressNo, item->qiv_type, item->qiv_addr, item->ApplyAll});
}

}  // namespace kav::vp
