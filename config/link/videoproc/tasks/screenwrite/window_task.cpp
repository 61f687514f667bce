/*
 * Writes the W, H, X and Y words of one image window, or of the open windows, from the console's
 * record to one device. RunQIVWindowParasTask checks the selector and the device, sizes the
 * progress count and picks a path by protocol. Protocols 1 and 2 send a window block per window,
 * protocol 3 gathers the differing values into one triple list. The paths read the present values
 * first and skip what already matches, then wait for ready, write, wait for the finish and read
 * the whole block back for the console.
 */
#include <array>
#include <optional>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/para_fields.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/screenwrite/screen_write_tasks.h"
#include "config/link/videoproc/tasks/screenwrite/write_task_helpers.h"
#include "platform/win/gettext.h"

namespace kav::vp {

namespace {

// Bit 11 of a window's type word: the window is open (generations 1 to 3).
constexpr unsigned kWindowOpenBit = 11;

bool IsOpen(std::uint16_t typeWord) {
    return (typeWord >> kWindowOpenBit) & 1U;
}

// First index of window n's type word; W, H, X, Y follow at +2 .. +5.
std::uint8_t TypeIndex(std::uint16_t protocol, int n) {
    // Protocol 3 spaces its windows 8 indexes apart, the others 6: window 2 has its type word at
    // 28 or at 25, and so its W at 30 or at 27.
    return static_cast<std::uint8_t>(protocol == 3 ? 20 + 8 * (n - 1) : 19 + 6 * (n - 1));
}

std::array<std::uint16_t, 4> RecordWords(const cfg::TQIV_para& para, int n) {
    const auto& w = QIVWindow(n);
    return {para.*w.w, para.*w.h, para.*w.x, para.*w.y};
}

// QIVValueOf yields 0 for an absent index, so an unread block would match a record of zeros; the
// callers test the read's success first.
bool Equal(const cfg::tag_QIVParameters& read, std::uint16_t protocol, int n, const cfg::TQIV_para& para) {
    const auto words = RecordWords(para, n);
    const std::uint8_t first = TypeIndex(protocol, n) + 2;
    for (std::uint8_t i = 0; i < 4; ++i) {
        if (QIVValueOf(read, static_cast<std::uint8_t>(first + i)) != words[i]) return false;
    }
    return true;
}

// "Modify the image n parameter of the %s".
std::string WindowText(int n) {
    static constexpr std::array<const char*, 4> kTexts = {
        win::N_("Modify the image 1 parameter of the %s"), win::N_("Modify the image 2 parameter of the %s"),
        win::N_("Modify the image 3 parameter of the %s"), win::N_("Modify the image 4 parameter of the %s")};
    // Outside 1 to 4 the caption is empty, which keeps n - 1 from indexing past the table.
    if (n < 1 || n > static_cast<int>(kTexts.size())) return {};
    return TrFormat(kTexts[static_cast<std::size_t>(n - 1)], kDeviceWord);
}

bool WriteWindow(TQIVCall& call, std::uint8_t device, const std::string& prefix, int n,
                 const cfg::TQIV_para& para) {
    call.AddressDevice(device);
    return WriteQIVWindow(call, QIVDeviceAddress(device), prefix, ToByte(QIVSubCommand::kWindowBlock),
                          static_cast<std::uint8_t>(n), RecordWords(para, n));
}

bool Refused(TQIVCall& call, const std::string& messageStr) {
    SayQIVResult(call, messageStr + QIVTextFailed() + QIVTextNotDone(), cfg::seqivSetupErr);
    return false;
}

// Nothing to write: what was read goes to the console with the "consistent" text.
bool Consistent(TQIVCall& call, cfg::tag_QIVParameters& read, std::uint16_t type, std::uint8_t device) {
    ReportQIVBlock(call, read, type, device);
    SayQIVResult(call, QIVTextSame(), cfg::seOK);
    return true;
}

// After a one-window write: finish wait, read-back, closing text.
bool Close(TQIVCall& call, const std::string& messageStr, std::uint16_t protocol, std::uint8_t device,
           std::uint16_t type, TQIVSteps& steps) {
    call.Say(messageStr + QIVTextDone());
    steps.Step();
    WaitQIVFinished(call, messageStr + QIVTextDone() + QIVTextReadBack(), device, steps);
    // The block read back goes to the console with the closing text.
    cfg::tag_QIVParameters block;
    // A failed read-back does not undo a write that went through: the text then closes with done
    // instead of ok, no block is reported and the result stays true.
    const bool readBack = ReadQIVValues(call, device, 0, QIVBlockCount(protocol), block);
    call.status.szMessagestr = messageStr + (readBack ? QIVTextOk() : QIVTextDone());
    if (readBack) ReportQIVBlock(call, block, type, device);
    SayQIVResult(call, call.status.szMessagestr, cfg::seOK);
    return true;
}

bool OneWindow12(TQIVCall& call, const std::string& messageStr, int n, const cfg::TQIV_para& para,
                 std::uint16_t type, TQIVSteps& steps) {
    const std::uint8_t device = para.Address_No;
    cfg::tag_QIVParameters read;
    // Only W, H, X and Y are read, not the type word, so a single window is compared and written
    // whether it is open or not.
    const bool readOk = ReadQIVValues(call, device, TypeIndex(1, n) + 2, 4, read);
    steps.Step();
    if (readOk && Equal(read, 1, n, para)) return Consistent(call, read, type, device);
    if (!WaitQIVReady(call, messageStr, device, steps)) return false;
    if (!WriteWindow(call, device, messageStr, n, para)) return Refused(call, messageStr);
    return Close(call, messageStr, 1, device, type, steps);
}

bool AllWindows12(TQIVCall& call, const std::string& messageStr, const cfg::TQIV_para& para,
                  std::uint16_t type, TQIVSteps& steps) {
    const std::uint8_t device = para.Address_No;
    const std::uint32_t polls = QIVIdlePolls(call);
    cfg::tag_QIVParameters read;
    // 19 to 42 spans the four windows of protocols 1 and 2, type words included: the last starts
    // at 19 + 6 * 3 = 37 and its Y is at 42.
    const bool readOk = ReadQIVValues(call, device, 19, 24, read);
    steps.Step();
    for (int n = 1; n <= kQIVWindowCount; ++n) {
        // A failed read proves nothing about the windows, so then none is skipped and
        // kQIVWindowCount blocks are written.
        if (readOk && (!IsOpen(QIVValueOf(read, TypeIndex(1, n))) || Equal(read, 1, n, para))) {
            // A skipped window still takes its share: a ready wait and a finish wait of polls
            // steps each, plus one for the write. With polls = 10 that is 21, or 84 for four
            // windows out of a total of 86.
            AddSteps(steps, 2 * polls + 1);
            continue;
        }
        const std::string caption = WindowText(n);
        if (!WaitQIVReady(call, caption, device, steps)) return false;
        if (!WriteWindow(call, device, caption, n, para)) return Refused(call, messageStr);
        steps.Step();
        WaitQIVFinished(call, caption, device, steps);
        call.Say(caption + QIVTextDone());
    }
    ReadBackQIVBlock(call, 1, device, type);
    SayQIVResult(call, messageStr + QIVTextOk(), cfg::seOK);
    return true;
}

bool Windows3(TQIVCall& call, const std::string& messageStr, std::uint16_t selector,
              const cfg::TQIV_para& para, std::uint16_t type, TQIVSteps& steps) {
    const std::uint8_t device = para.Address_No;
    const bool all = selector == kQIVAllWindows;
    cfg::tag_QIVParameters read;
    // 34 values from 20 reach index 53, which covers window 4 at 44 to 49. One window needs just
    // its four words.
    const bool readOk = all ? ReadQIVValues(call, device, 20, 34, read)
                            : ReadQIVValues(call, device, TypeIndex(3, selector) + 2, 4, read);
    steps.Step();
    QIVBytes list;
    const int firstWindow = all ? 1 : selector;
    const int lastWindow = all ? kQIVWindowCount : selector;
    for (int n = firstWindow; n <= lastWindow; ++n) {
        if (all && readOk && (!IsOpen(QIVValueOf(read, TypeIndex(3, n))) || Equal(read, 3, n, para)))
            continue;
        const auto words = RecordWords(para, n);
        const std::uint8_t first = TypeIndex(3, n) + 2;
        for (std::uint8_t i = 0; i < 4; ++i) {
            const auto index = static_cast<std::uint8_t>(first + i);
            // Unlike the window block, a list can carry single values: if only X of window 2
            // differs, the list gets one triple, for index 28 + 2 + 2 = 32.
            if (QIVValueOf(read, index) != words[i]) AppendParamTriple(list, index, words[i]);
        }
    }
    if (list.empty()) return Consistent(call, read, type, device);
    if (!WaitQIVReady(call, messageStr, device, steps)) return false;
    if (!WriteQIVTriples(call, device, messageStr, list)) return Refused(call, messageStr);
    return Close(call, messageStr, 3, device, type, steps);
}

}  // namespace

bool RunQIVWindowParasTask(QIVTaskEnv& env, const std::string& messageStr, std::uint16_t selector,
                           bool applyAll, const cfg::TQIV_para& para) {
    TQIVCall& call = env.call;
    const bool all = selector == kQIVAllWindows;
    if (!all && (selector < 1 || selector > kQIVWindowCount)) {
        // No window block or indexes exist for other numbers: refused before any exchange.
        SayQIVResult(call, messageStr + QIVTextFailed() + QIVTextNotDone(), cfg::seqivSetupErr);
        return false;
    }
    const std::uint16_t protocol = env.profile.QIV_Protocol;
    const std::uint32_t polls = QIVIdlePolls(call);
    // Writing all windows in protocols 1 and 2 takes two waits per window, hence 8 * polls; the
    // other paths wait twice in total, protocol 3 because its list goes out in one write.
    TQIVSteps steps(call, all && (protocol == 1 || protocol == 2) ? 8 * polls + 6 : 2 * polls + 3);
    cfg::tag_QIVVersion version;
    if (const std::optional<bool> ended =
            QIVCheckEnds(CheckQIVDevice(env, para.Address_No, para.QIV_Type, applyAll, steps, version)))
        return *ended;
    if (protocol == 1 || protocol == 2) {
        return all ? AllWindows12(call, messageStr, para, version.QIV_Type, steps)
                   : OneWindow12(call, messageStr, selector, para, version.QIV_Type, steps);
    }
    if (protocol == 3) return Windows3(call, messageStr, selector, para, version.QIV_Type, steps);
    return true;
}

}  // namespace kav::vp
