/*
 * Writes one device register on the user's request, after checking whether the write is needed and
 * allowed. The register's handling class, looked up by generation and index, decides the path: a
 * comparison with the device's present value or the generation-0 dependency rules, then the write,
 * then an optional read-back and data report. The comparison may replace the value to write by one
 * merged with the device's word. Steps that can end the task early return an optional result,
 * where none means go on. Progress steps and the status text are shared by the whole run.
 */
#include "config/link/videoproc/tasks/regwrite/write_com_para_task.h"

#include <algorithm>
#include <cstdio>

#include "config/link/videoproc/protocol/commands/command_codes.h"
#include "config/link/videoproc/protocol/commands/parameter_blocks.h"
#include "config/link/videoproc/protocol/commands/register_maps.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/screenwrite/write_task_helpers.h"
#include "platform/win/gettext.h"
#include "platform/win/prompt.h"

namespace kav::vp {

namespace {

constexpr std::uint8_t kUserModeIndex = 18;  // the follow-up query keys on it whatever the generation
constexpr std::uint8_t kUserModeIndex3 = 54;
constexpr std::uint8_t kUsbPlayIndex3 = 67;
// Its word holds two source codes, image 1's in the high byte and image 2's in the low byte.
constexpr std::uint8_t kSourcesIndex0 = 53;
constexpr std::uint8_t kImage2Index0 = 18;
constexpr std::uint8_t kCropIndex0 = 23;
constexpr std::uint8_t kGraphicIndex0 = 33;
constexpr std::uint8_t kTestPatternIndex0 = 43;
// The position is the source code, so the order is fixed: code 1 is HDMI. The pairs tested in
// Compare() rely on the same codes.
constexpr std::array<const char*, 6> kSourceNames0 = {"DVI", "HDMI", "VGA", "CV1", "CV2", "EXT"};

// The request's sign for the user mode register. The value is then a mode number counted from 0,
// so mode 3 arrives as 2.
enum UserModeSign : std::uint16_t { kLoadMode = 0, kSaveMode = 1, kClearMode = 2 };
enum SourceSign : std::uint16_t { kImage1Source = 0, kImage2Source = 1 };

bool In(std::initializer_list<int> set, int index) {
    return std::find(set.begin(), set.end(), index) != set.end();
}

// The bit number can come straight from the request's sign, so numbers past 15 are allowed and
// read as clear.
bool Bit(std::uint16_t word, unsigned bit) {
    return bit < 16 && ((word >> bit) & 1U);
}

// Copies one bit of `from` into `word` and keeps the rest: word 0x0102, bit 11, from 0x0800 gives
// 0x0902. A bit number past 15 leaves the word as it is.
std::uint16_t WithBitOf(std::uint16_t word, unsigned bit, std::uint16_t from) {
    if (bit >= 16) return word;
    const auto mask = static_cast<std::uint16_t>(1U << bit);
    return static_cast<std::uint16_t>((word & ~mask) | (from & mask));
}

// Translates first and fills in the number afterwards, so the catalog is looked up with the bare
// format. A translation without %d is returned unchanged.
std::string WithNumber(const char* format, int number) {
    std::string text = Tr(format);
    if (const auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(number));
    return text;
}

// Fills the %s marks from left to right, so a translation must keep their order. The search goes
// on behind the inserted word, so a %s inside a word is not taken for a mark; words left over are
// dropped.
std::string WithWords(const char* format, std::initializer_list<std::string> words) {
    std::string text = Tr(format);
    std::size_t from = 0;
    for (const std::string& word : words) {
        const auto at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, word);
        from = at + word.size();
    }
    return text;
}

// A code outside the table gives an empty name, since the device's byte can hold more than the six
// known codes.
std::string SourceName0(unsigned code) {
    return code < kSourceNames0.size() ? Tr(kSourceNames0[code]) : std::string();
}

// Carries out one request and is then thrown away. It keeps references to the environment and the
// message text, so both must outlive Run().
class WriteComPara {
  public:
    // Members are initialised in declaration order, so polls_ must stay declared before steps_,
    // whose total is computed from it: 10 polls give 4 * 10 + 5 = 45 steps.
    WriteComPara(QIVTaskEnv& env, const std::string& messageStr, const QIVWriteComPara& request)
        : env_(env),
          call_(env.call),
          messageStr_(messageStr),
          req_(request),
          polls_(QIVIdlePolls(env.call)),
          steps_(env.call, 4 * polls_ + 5),
          protocol_(env.profile.QIV_Protocol),
          written_(request.value) {}

    bool Run();

  private:
    enum class Flow { kGo, kEnd };

    // Ends the task with true after telling the user why nothing is written.
    bool Stop(std::string text) {
        FinishSteps(steps_);
        call_.Say(std::move(text));
        return true;
    }
    // Ends the task with true when the device already holds the wanted value. The block just read
    // goes to the window, so that it shows the device's state and not the rejected edit.
    bool Refuse(cfg::tag_QIVParameters& read) {
        call_.status.szMessagestr = QIVTextSame();
        ReportQIVBlock(call_, read, req_.type, req_.device);
        if (protocol_ == 0) FinishSteps(steps_);
        call_.Report();
        return true;
    }
    // Anything but OK counts as no, and so does a missing prompter: with nobody to ask, a stored
    // mode is neither overwritten nor cleared.
    bool Ask(const std::string& text) {
        win::Prompter* prompter = call_.guard.prompter();
        if (prompter == nullptr) return false;
        return prompter->Ask({text, Tr(kPromptCaption), win::PromptButtons::OkCancel,
                              win::PromptIcon::Question}) == win::PromptResult::Ok;
    }
    void Inform(const std::string& text) {
        if (win::Prompter* prompter = call_.guard.prompter()) prompter->Inform(text, Tr(kPromptCaption));
    }

    std::optional<bool> Compare();
    std::optional<bool> Dependencies(bool& passed);
    std::optional<bool> CloseBlocker(std::uint8_t index, const std::string& caption,
                                     const std::string& refusal, cfg::tag_QIVParameters& block);
    bool Write();
    bool AfterWrite();
    void UserModeFollowUp();

    QIVTaskEnv& env_;
    TQIVCall& call_;
    const std::string& messageStr_;
    QIVWriteComPara req_;
    std::uint32_t polls_;
    TQIVSteps steps_;
    std::uint16_t protocol_;        // the profile's: comparison rules and write frame
    std::uint16_t generation_ = 0;  // the catalog's: handling class and block size
    QIVRegisterHandling handling_;
    // The word sent to the device. It starts as the requested value, and Compare() may replace it
    // by one built from the device's present word.
    std::uint16_t written_;
};

// The comparison: none to go on and write, else the task's result.
std::optional<bool> WriteComPara::Compare() {
    cfg::tag_QIVParameters read;
    // A failed read does not end the task; the value then goes out as requested, without a merge.
    if (!ReadQIVValues(call_, req_.device, req_.index, 1, read)) return std::nullopt;
    const std::uint16_t present = QIVValueOf(read, req_.index);
    const std::uint16_t wanted = req_.value;
    const int index = req_.index;
    // Generations 1 and 2 share their register numbers, while 3 has its own. These tests go by the
    // profile's protocol, not by the catalog's generation.
    const bool gen12 = protocol_ == 1 || protocol_ == 2;
    const bool gen3 = protocol_ == 3;

    const bool windowType = (gen12 && In({19, 25, 31, 37}, index)) || (gen3 && In({20, 28, 36, 44}, index));
    const bool bitParam = (gen12 && In({47, 61, 169}, index)) || (gen3 && In({4, 59, 127}, index));
    const bool userMode = (gen12 && index == kUserModeIndex) || (gen3 && index == kUserModeIndex3);

    // A window register packs several settings into one word, and sign picks one: 1 is the
    // rotation in the low four bits, 8 and 11 are single bits. Any other sign skips the comparison
    // and writes the value as requested.
    if (windowType) {
        if (req_.sign == 1) {
            if ((present & 0xF) == (wanted & 0xF)) return Refuse(read);
            // Keeps the upper twelve bits, which belong to other settings: present 0x0803 with
            // wanted 5 becomes 0x0805.
            written_ = static_cast<std::uint16_t>((present & ~0xF) | (wanted & 0xF));
        } else if (req_.sign == 8 || req_.sign == 11) {
            if (Bit(present, req_.sign) == Bit(wanted, req_.sign)) return Refuse(read);
            written_ = WithBitOf(present, req_.sign, wanted);
        }
        return std::nullopt;
    }
    // Here sign is the bit number itself. Present 0x0005, sign 1 and wanted 0x0002 give 0x0007;
    // the other bits stay as the device has them.
    if (bitParam) {
        if (Bit(present, req_.sign) == Bit(wanted, req_.sign)) return Refuse(read);
        written_ = WithBitOf(present, req_.sign, wanted);
        return std::nullopt;
    }
    // The low byte of this register is the current mode, and bits 8 to 15 tell which of the eight
    // modes hold parameters. Mode 3 is m = 2, with its flag in bit 10.
    if (userMode) {
        const unsigned m = wanted;
        const unsigned modeBit = 8 + m;
        const int shown = static_cast<int>(m) + 1;
        switch (req_.sign) {
            case kLoadMode:
                if ((present & 0xFF) == m) return Refuse(read);
                // Modes above 7 have no flag in the word, so they are loaded without this check.
                if (m <= 7 && !Bit(present, modeBit))
                    return Stop(WithNumber(win::N_("No parameters in user mode %d!"), shown));
                written_ = static_cast<std::uint16_t>(m);
                return std::nullopt;
            case kSaveMode:
                // The question comes up just when the mode already holds parameters; an empty one
                // is saved at once.
                if (Bit(present, modeBit) &&
                    !Ask(
                        WithNumber(win::N_("User mode %d has parameters, whether or not covered?"), shown))) {
                    return Stop(WithNumber(win::N_("User mode %d has parameters!"), shown));
                }
                // Built from the mode alone, not merged with the present word: 0xFF in the low
                // byte and one flag, so mode 3 gives 0x04FF.
                written_ = static_cast<std::uint16_t>(0x00FF | (modeBit < 16 ? 1U << modeBit : 0U));
                return std::nullopt;
            case kClearMode:
                if (!Bit(present, modeBit))
                    return Stop(WithNumber(win::N_("No parameters in user mode %d!"), shown));
                if (!Ask(WithNumber(win::N_("Whether to clear parameters in user mode %d?"), shown))) {
                    return Stop(WithNumber(win::N_("Cancel clearing parameters in user mode %d!"), shown));
                }
                // Everything set except the flag of the mode to clear: mode 3 gives 0xFBFF. The
                // shift stays in range because Bit() above has already ended the task for flags
                // past bit 15.
                written_ = static_cast<std::uint16_t>(0xFFFF & ~(1U << modeBit));
                return std::nullopt;
            default:
                written_ = static_cast<std::uint16_t>(m);
                return std::nullopt;
        }
    }
    if (gen3 && index == kUsbPlayIndex3) {
        // The merge is the same with the traffic log on or off.
        if (req_.sign == 0) {
            // Replaces the low three bits and keeps the rest: present 0x001A with wanted 1 becomes
            // 0x0019. There is no comparison, so the same value can be sent again.
            written_ = static_cast<std::uint16_t>((present & 0xFFF8) | (wanted & 0x0007));
        } else if (req_.sign == 1) {
            if ((present & 0x18) == (wanted & 0x18)) return Refuse(read);
            // Sets bits 3 and 4 and also zeroes the three bits below them: present 0x001A with
            // wanted 0x08 becomes 0x0008.
            written_ = static_cast<std::uint16_t>((present & ~0x1F) | (wanted & 0x18));
        }
        return std::nullopt;
    }
    if (protocol_ == 0 && index == kSourcesIndex0) {
        const unsigned image1 = present >> 8;
        if (req_.sign == kImage1Source) {
            if (image1 == wanted) return Refuse(read);
        } else if (req_.sign == kImage2Source) {
            // Matches in both directions, so it does not matter which image has which source of
            // the pair.
            const auto pair = [&](unsigned a, unsigned b) {
                return (image1 == a && wanted == b) || (image1 == b && wanted == a);
            };
            // DVI with HDMI (0, 1) and CV1 with CV2 (3, 4) may not be split over the two images.
            // With present 0x0102 image 1 is HDMI, so DVI for image 2 is turned down.
            if (pair(0, 1) || pair(3, 4)) {
                ReportQIVBlock(call_, read, req_.type, req_.device);
                return Stop(WithWords(win::N_("Because the signal source of image 1 is %s, it is not support "
                                              "to set %s of the same source type to the signal source of "
                                              "image 2!"),
                                      {SourceName0(image1), SourceName0(wanted)}));
            }
            if ((present & 0xFF) == wanted) return Refuse(read);
        }
        return std::nullopt;
    }
    // The remaining registers hold a single value, so the whole word is compared.
    if (present == wanted) return Refuse(read);
    return std::nullopt;
}

// Turns off the feature that stands in the way by writing 0 to its register, and reads it back to
// be sure. None means it is off and the caller may go on; false means the task has failed. `block`
// is what was read before the attempt and is reported with a refusal.
std::optional<bool> WriteComPara::CloseBlocker(std::uint8_t index, const std::string& caption,
                                               const std::string& refusal, cfg::tag_QIVParameters& block) {
    const auto refuse = [&] {
        call_.status.szMessagestr = refusal;
        ReportQIVBlock(call_, block, req_.type, req_.device);
        FinishSteps(steps_);
        return false;
    };
    if (!WaitQIVReady(call_, messageStr_, req_.device, steps_)) return false;
    call_.AddressDevice(req_.device);
    if (!WriteQIVParameter(call_, QIVDeviceAddress(req_.device), caption,
                           ToByte(QIVSubCommand::kWriteParameter), index, 0)) {
        return refuse();
    }
    steps_.Step();
    if (!WaitQIVFinished(call_, caption, req_.device, steps_)) return false;
    cfg::tag_QIVParameters after;
    // An accepted write is not proof enough: the register must really read 0. The test for an
    // empty answer comes before the value is looked up in it.
    if (!ReadQIVValues(call_, req_.device, index, 1, after) || after.Para.empty() ||
        QIVValueOf(after, index) != 0) {
        return refuse();
    }
    call_.Say(caption + QIVTextOk());
    return std::nullopt;
}

// The generation-0 rules: none to go on and write, else the task's result. `passed` tells that the
// write follows a rule directly.
std::optional<bool> WriteComPara::Dependencies(bool& passed) {
    passed = false;
    cfg::tag_QIVParameters block;
    // Without the block the rules cannot be checked; the task goes on to the write with `passed`
    // still false.
    if (!ReadQIVValues(call_, req_.device, 0, kQIVBlockCount0, block)) return std::nullopt;
    cfg::TQIV_para dev;
    for (const auto& p : block.Para)
        StoreQIVParaItemProto0(p.ord, p.data, dev);
    const std::string image2 = Tr("Image 2");
    const std::string graphic = Tr("Graphic overlay");
    const std::string crop = Tr("Image crop");
    // The user's no ends the task with true. The block is reported first, then Stop() gives the
    // reason.
    const auto cancelled = [&](const std::string& text) {
        ReportQIVBlock(call_, block, req_.type, req_.device);
        return Stop(text);
    };
    // The word order differs: the question names the feature to open and then the one to close,
    // the refusal the other way round.
    const char* b1 =
        win::N_("Before opening the %s, need to turn of the %s first, whether or not to continue?");
    const char* b2 = win::N_("Please turn off the %s before opening the %s!");

    switch (req_.index) {
        case kImage2Index0:
        case kGraphicIndex0: {
            const std::uint16_t present = req_.index == kImage2Index0 ? dev.Win2_Type : dev.Graphic_Switch;
            if (present == req_.value) return Refuse(block);
            const std::string& name = req_.index == kImage2Index0 ? image2 : graphic;
            // Image 2 and the overlay cannot be opened while the crop is on. Closing them (value
            // 0) needs no question.
            if (dev.Cut_Switch == 1 && req_.value == 1) {
                if (!Ask(WithWords(b1, {name, crop}))) return cancelled(WithWords(b2, {crop, name}));
                const std::string caption = Tr("Close") + TrFormat(" the crop status of the %s", kDeviceWord);
                if (auto end = CloseBlocker(kCropIndex0, caption, WithWords(b2, {crop, name}), block))
                    return end;
            }
            passed = true;
            return std::nullopt;
        }
        case kCropIndex0: {
            if (dev.Cut_Switch == req_.value) return Refuse(block);
            // The crop conflicts only while image 2 is open. If the overlay is on as well, it is
            // the one to be closed and image 2 stays open; otherwise image 2 is closed.
            if (dev.Win2_Type == 1 && req_.value == 1) {
                const bool overlay = dev.Graphic_Switch == 1;
                const std::string& name = overlay ? graphic : image2;
                if (!Ask(WithWords(b1, {crop, name}))) return cancelled(WithWords(b2, {name, crop}));
                const std::string caption = Tr("Close") + TrFormat(overlay ? " the graphic overlay of the %s"
                                                                           : " the image 2 of the %s",
                                                                   kDeviceWord);
                if (auto end = CloseBlocker(overlay ? kGraphicIndex0 : kImage2Index0, caption,
                                            WithWords(b2, {name, crop}), block)) {
                    return end;
                }
            }
            passed = true;
            return std::nullopt;
        }
        case kTestPatternIndex0: {
            // The test pattern needs a live signal on image 1: a zero width, height or frequency
            // is enough to refuse it. The requested value itself is not compared.
            if (dev.Win1_Source_W != 0 && dev.Win1_Source_H != 0 && dev.Win1_Source_Freq != 0) {
                passed = true;
                return std::nullopt;
            }
            const std::string text = Tr("Unable to switch the test pattern without input source signal!");
            Inform(text);
            return cancelled(text);
        }
        default:
            return std::nullopt;
    }
}

bool WriteComPara::Write() {
    if (!WaitQIVReady(call_, messageStr_, req_.device, steps_)) return false;
    call_.AddressDevice(req_.device);
    bool ok = false;
    // The profile's protocol picks the frame. Protocol 3 takes a list, here with one entry: 0x04FF
    // for register 54 goes out as 0x31, 0xC0, 54, 0xFF, 0x04.
    if (protocol_ == 3) {
        QIVBytes list;
        AppendParamTriple(list, req_.index, written_);
        ok = WriteQIVTriples(call_, req_.device, messageStr_, list);
    } else {
        ok = WriteQIVParameter(call_, QIVDeviceAddress(req_.device), messageStr_,
                               ToByte(QIVSubCommand::kWriteParameter), req_.index, written_);
    }
    if (!ok) {
        FinishSteps(steps_);
        SayQIVResult(call_, messageStr_ + QIVTextFailed() + QIVTextNotDone(), cfg::seqivSetupErr);
    }
    return ok;
}

bool WriteComPara::AfterWrite() {
    steps_.Step();
    cfg::tag_QIVParameters record;
    // Reported if no read-back is made or if it fails, so that the window still gets the value
    // just written.
    record.Para = {{req_.index, written_}};
    record.Paranum = 1;
    bool finished = true;
    const std::string caption = messageStr_ + QIVTextDone() + QIVTextReadBack();
    if (handling_.readOne || handling_.readBlock) {
        // The single read polls at the normal interval, the block read at the special one.
        const auto pause = handling_.readOne ? call_.state.QIVIdlePollInterval.load()
                                             : call_.state.QIVIdlePollIntervalSpecial.load();
        finished = WaitQIVFinished(call_, caption, req_.device, static_cast<std::uint32_t>(pause), steps_);
        cfg::tag_QIVParameters read;
        const bool ok = handling_.readOne
                            ? ReadQIVValues(call_, req_.device, req_.index, 1, read)
                            : ReadQIVValues(call_, req_.device, 0, QIVBlockCount(generation_), read);
        if (ok) record = std::move(read);
        // The device has accepted the write, so neither an unfinished wait nor a failed read-back
        // turns the request into an error.
        call_.link.SendResult = cfg::seOK;
        steps_.Step();
    } else if (handling_.report) {
        call_.link.SendResult = cfg::seOK;
        // Makes up for the polls of the wait and the one step after the read, which this class of
        // register skips.
        AddSteps(steps_, polls_ + 1);
    } else {
        FinishSteps(steps_);
    }
    // The text claims success unless the wait ran out; then it says no more than that the write
    // was done.
    call_.status.szMessagestr = messageStr_ + (finished ? QIVTextOk() : QIVTextDone());
    if (handling_.report) {
        ReportQIVBlock(call_, record, req_.type, req_.device);
    } else {
        call_.Report();
    }
    return true;
}

void WriteComPara::UserModeFollowUp() {
    if (req_.index != kUserModeIndex || (req_.sign != kSaveMode && req_.sign != kClearMode)) return;
    const auto mode = static_cast<std::uint8_t>(req_.value);
    cfg::tag_UserParameters user;
    call_.AddressDevice(req_.device);
    // If the query fails, the message left by AfterWrite() stands and no user mode report is sent.
    if (!QueryQIVUserMode(call_, WithNumber("Query the parameters of the user mode %d ", mode + 1),
                          QIVDeviceAddress(req_.device), ToByte(QIVSubCommand::kUserModeQuery), mode, user)) {
        return;
    }
    user.QIV_Type = req_.type;
    // A save worked if the mode now holds parameters, a clear if it no longer does. Comparing the
    // two booleans covers both cases.
    const bool done = (req_.sign == kSaveMode) == user.Mode_Status;
    call_.link.SendResult = cfg::seOK;
    call_.status.szMessagestr = messageStr_ + (done ? QIVTextOk() : QIVTextFailed());
    SendQIVDataReport(call_, QIVReport_UserMode, user);
}

bool WriteComPara::Run() {
    cfg::tag_QIVVersion version;
    // Must come first: besides refusing a wrong device, it delivers the model type that the
    // catalog lookup below needs.
    if (CheckQIVDevice(env_, req_.device, req_.type, false, steps_, version) == QIVCheckOutcome::kFailed)
        return false;
    // The profile's protocol is the fallback for when there is no catalog or it does not know the
    // model.
    generation_ = protocol_;
    if (env_.catalogProtocol) {
        if (auto g = env_.catalogProtocol(version.QIV_Type)) generation_ = *g;
    }
    handling_ = QIVHandlingOf(generation_, req_.index);

    if (handling_.compare) {
        if (auto end = Compare()) return *end;
    }
    bool followsRule = false;
    // Both must agree: the flag comes from the catalog's generation, while the rules apply to
    // protocol 0 of the profile.
    if (handling_.dependencies && protocol_ == 0) {
        if (auto end = Dependencies(followsRule)) return *end;
    }
    // Accounts for the two waits and the step that closing a blocking feature can take. With 10
    // polls that is 21 of the 45 steps.
    if (!followsRule) AddSteps(steps_, 2 * polls_ + 1);
    if (!Write()) return false;
    AfterWrite();
    UserModeFollowUp();
    FinishSteps(steps_);
    return true;
}

}  // namespace

// Chooses what happens around the write. The first list that holds the index wins, and a register
// in none of them is compared, written and reported without a read-back.
QIVRegisterHandling QIVHandlingOf(std::uint16_t generation, std::uint8_t index) {
    const int i = index;
    const QIVRegisterHandling none{};
    const QIVRegisterHandling blockOnly{.readBlock = true, .report = true};
    const QIVRegisterHandling readOne{.compare = true, .readOne = true, .report = true};
    const QIVRegisterHandling readAll{.compare = true, .readBlock = true, .report = true};
    const QIVRegisterHandling plain{.compare = true, .report = true};
    switch (generation) {
        case 1:
        case 2:
            if (In({66, 69, 168}, i)) return none;
            if (In({65, 72}, i)) return blockOnly;
            if (In({14, 61, 67, 68, 73, 169}, i)) return readOne;
            if (In({5, 18, 19, 20, 25, 26, 31, 32, 37, 38, 57, 58, 59, 60, 62, 63, 64, 89}, i))
                return readAll;
            return plain;
        case 3:
            if (In({3, 68, 70, 73, 74}, i)) return none;
            if (In({64, 65}, i)) return blockOnly;
            if (In({59, 60, 66, 71, 72, 169}, i)) return readOne;
            if (In({20, 21, 28, 29, 36, 37, 44, 45, 54, 55, 56, 57, 58, 61, 62, 63, 67, 93, 100}, i))
                return readAll;
            return plain;
        case 0:
            if (In({45, 50}, i)) return none;
            if (i == 43) return {.dependencies = true};
            if (i == 51) return blockOnly;
            if (i == 13) return readOne;
            if (In({29, 34, 53}, i)) return readAll;
            // No compare flag here, because Dependencies() does the comparison itself on the block
            // it reads.
            if (In({18, 23, 33}, i)) return {.dependencies = true, .readBlock = true, .report = true};
            return plain;
        default:
            // An unknown generation gets the bare write, since its register numbers cannot be
            // interpreted.
            return none;
    }
}

bool RunQIVWriteComParaTask(QIVTaskEnv& env, const std::string& messageStr, const QIVWriteComPara& request) {
    return WriteComPara(env, messageStr, request).Run();
}

bool RunQIVWriteComParaRequest(QIVTaskEnv& env, const link::TWorkerRequest& request) {
    const auto* item = request.ArgsAs<link::TQIVItemRequest>();
    // A request without the expected record is turned down before a task is created.
    if (item == nullptr) return RefuseQIVRequestWithoutRecord(env.call, request.MessageStr);
    // Filled by position: device, type, register, value, sign. Several of these are plain
    // integers, so a swapped pair could compile unnoticed.
    return RunQIVWriteComParaTask(
        env, request.MessageStr,
        {item->qiv_AddressNo, item->qiv_type, item->qiv_addr, item->qiv_data, item->qiv_SpecialSign});
}

}  // namespace kav::vp
