/*
 * Checks a firmware package against the connected device and writes its parts to flash through the
 * port, one after another. Run opens the package, identifies the processor and loads its catalog
 * model, then follows either the fixed slot order or the typed entries, and Close gives the final
 * report. In a release package, parts with a version check are skipped when the device already
 * runs them. Whether the processor itself gets written is settled before the first part, because
 * the common and LCD parts then leave their activation to its restart.
 */
#include "config/link/videoproc/tasks/fwupdate/firmware_update_task.h"

#include <optional>
#include <string_view>

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/protocol/firmware/byte_fields.h"
#include "config/link/videoproc/protocol/firmware/firmware_package.h"
#include "config/link/videoproc/protocol/firmware/txc_firmware.h"
#include "config/link/videoproc/tasks/fwupdate/firmware_update_texts.h"

namespace kav::vp {

namespace {

using namespace fwtext;

constexpr uint16_t kDeviceBase = 0xF100;
constexpr uint16_t kDspVersionBase = 0xF200;
constexpr uint16_t kTxc1Address = 0xF000;
constexpr uint16_t kTxc2Address = 0xF001;
constexpr uint8_t kTakeOverGroup = 0x04;
// A bit index as WaitStatusBit takes it, not a mask.
constexpr unsigned kFinishedBit = 3;
constexpr uint8_t kMcuRestartCode = 0x01;
constexpr uint32_t kSectorSize = 4096;
constexpr uint32_t kDspSectors = 512;
constexpr uint32_t kLcdSectors = 341;
constexpr uint32_t kMcuSectors = 64;
constexpr uint32_t kSignalSectors = 1;
constexpr std::size_t kLcdVersionReadLength = 20;
constexpr uint8_t kMarkValid = 0xAA;

// The translated format with its "%s" replaced by a part word (part words are not translated).
std::string FormatWord(const char* format, std::string_view word) {
    // Only the first "%s" is replaced; a translation without one comes back unchanged.
    std::string text = Tr(format);
    const auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, word);
    return text;
}

// Rounds up to whole sectors: 4096 bytes need 1, 4097 need 2, and 0 bytes give 0.
uint32_t SectorsFor(std::size_t length) {
    return static_cast<uint32_t>((length + kSectorSize - 1) / kSectorSize);
}

// The longest package each protocol generation refuses.
std::optional<std::size_t> PackageMinimum(int32_t protocol) {
    switch (protocol) {
        case 0:
            return 112;
        case 1:
            return 138;
        case 2:
        case 3:
            return 49;
        default:
            // An unknown generation has no limit to compare with, and Open refuses the package
            // outright.
            return std::nullopt;
    }
}

// One part written by the common procedure: version check, start frame, flash write, end frame,
// take-over.
struct CommonPart {
    // A view of bytes held elsewhere, so the package must stay in place while the part is written.
    std::span<const uint8_t> data;
    std::string word;
    // Version check of a release package.
    uint8_t versionCode = 0;
    uint16_t versionAddress = 0;
    bool versionDated = true;
    // When false, a differing function byte does not force a rewrite.
    bool compareFunction = true;
    std::string slotDate;
    uint8_t slotSoftware = 0;
    uint8_t slotFunction = 0;
    // Start and end frames.
    uint8_t group = 0;
    // Serves twice in the start frame, as the part selector and as its "on" value; the end frame
    // repeats the selector with 0.
    uint8_t bit = 0;
    uint32_t sectors = 0;
    uint32_t address = 0;  // erase and write
    uint8_t takeOverBit = 0;
    // When false, a refused take-over still lets the remaining parts be written.
    bool takeOverRefusalStops = true;
    // After an accepted take-over, poll the device's finished bit before going on to the next
    // part.
    bool finishWait = false;
};

// The LCD part, whose version lives behind a mark in the flash.
struct LcdPart {
    std::span<const uint8_t> data;
    std::string slotVersion;
    uint32_t sectors = kLcdSectors;
    // The erase starts here and the mark is written here; the image itself goes to dataAddress.
    uint32_t signalAddress = 0;
    uint32_t dataAddress = 0;
};

// A built-in sending card.
struct CardPart {
    std::span<const uint8_t> image;
    std::string word;
    // Used in the restart text only; typed packages may name the card differently there than while
    // writing.
    std::string restartWord;
    uint16_t cardAddress = kTxc1Address;
    uint8_t group = 0;
    uint8_t bit = 0;
    std::string slotVersion;
    std::string slotDate;
    uint8_t slotSoftware = 0;
    uint8_t slotFunction = 0;
};

// One update of one device. The flags and the parsed package are never reset, so each request
// needs a new object, and the port, request and clock are held by reference and must outlive it.
class FirmwareUpdateRun {
  public:
    FirmwareUpdateRun(QIVFirmwareUpdatePort& port, const TQIVFirmwareUpdateRequest& request,
                      const win::Clock& clock)
        : port_(port),
          request_(request),
          clock_(clock),
          protocol_(port.Protocol()),
          timings_(port.Timings()) {}

    // With applyAll set, the run ends after Open's checks and goes straight to Close without
    // writing a part. Otherwise a false from either writer means the failure has already been
    // reported, so Close is not reached.
    bool Run() {
        if (!Open()) return false;
        if (request_.applyAll) return Close();
        bool ok = true;
        if (package_.Filetype == kPackageFixedSlots) {
            ok = WriteFixedSlots();
        } else if (package_.Filetype == kPackageTypedEntries) {
            ok = WriteTypedEntries();
        }
        return ok && Close();
    }

  private:
    // Device 2 gives 0xF102.
    uint16_t DeviceAddress() const { return static_cast<uint16_t>(kDeviceBase + request_.device); }

    // Returns false so that bool methods can end with it directly; methods with an Outcome ignore
    // the value and return their own stop. The result is set before the text, so it is already in
    // place when the report goes out.
    bool Fail(cfg::TSendResult result, const std::string& text) {
        port_.SetResult(result);
        port_.Say(text + Tr(kFailed));
        return false;
    }

    // A part that could not be written while the update goes on: the request ends as failed.
    void NoteWriteFailure(const std::string& text) {
        // The flag is needed besides the result because later parts may set a result of their own;
        // Close restores this one from the flag.
        writeFailed_ = true;
        port_.SetResult(cfg::seCommandGroupError);
        port_.Say(text + Tr(kFailed));
    }

    // Nothing is written to flash until all of these checks pass. The package is judged first,
    // without device traffic, and only then is the processor identified and its model looked up.
    bool Open() {
        port_.ClearMessageExist();
        const std::string parse = Tr(kParse);
        port_.Say(parse + Tr(kPleaseWait));
        const auto minimum = PackageMinimum(protocol_);
        // The order matters: the length is tested before the parser runs, and QIV_Type holds the
        // package's type only after a successful parse. For protocol 1, 138 bytes are refused and
        // 139 go on to the parser.
        if (!minimum || request_.package.size() <= *minimum ||
            !ParseQIVFirmwarePackage(request_.package, package_, clock_) ||
            package_.QIV_Type != request_.expectedType) {
            return Fail(cfg::seUnCompatbile, parse);
        }
        // An image the package announces but does not hold would erase the part and write nothing.
        if (!ImagesComplete()) return Fail(cfg::seUnCompatbile, parse);
        const std::string read = FormatWord(kReadVersion, "MCU");
        // Protocol 0 is asked for the short version text, later generations for the dated one.
        if (!port_.Identify(request_.device, protocol_ != 0, read, processorVersion_)) {
            return Fail(cfg::seQIVTypeErr, read);
        }
        // The lookup uses the type the device reports, not the expected one, so a type absent from
        // the catalog ends as incompatible before the mismatch test below is reached.
        auto model = port_.FindModel(processorVersion_.QIV_Type);
        if (!model) return Fail(cfg::seUnCompatbile, read);
        model_ = *model;
        if (processorVersion_.QIV_Type != request_.expectedType) {
            port_.SetResult(cfg::seQIVTypeErr);
            port_.Say(TrFormat(kTypeDifferent, kVideoProcessorCapital) + Tr(kReconnect));
            return false;
        }
        return true;
    }

    bool ImagesComplete() const {
        // Unused slots of a fixed-slot package are passed over because their offsets and lengths
        // need not mean anything; in the other file types every entry counts.
        for (std::size_t i = 0; i < package_.QIV_f_Len.size(); ++i) {
            const bool present = package_.Filetype != kPackageFixedSlots || package_.QIV_valid[i];
            // The sum is made in 64 bits so that it cannot wrap: offset 0xFFFFFF00 plus length
            // 0x200 would come out as 0x100 in 32 bits and look as if it fitted.
            if (present &&
                uint64_t{package_.QIV_f_offset[i]} + package_.QIV_f_Len[i] > request_.package.size()) {
                return false;
            }
        }
        return true;
    }

    // Gives the closing report, the one marked to be shown to the user. A write failure noted on
    // the way turns the whole request into a failure even though the later parts went through.
    bool Close() {
        if (writeFailed_) {
            port_.SetResult(cfg::seCommandGroupError);
            port_.Say(request_.MessageStr + Tr(kFailed), true);
            return false;
        }
        port_.Say(request_.MessageStr + Tr(kSucceeded), true);
        return true;
    }

    // The processor already runs the package's firmware: the date and, after protocol 0, the software
    // and function bytes match.
    bool ProcessorMatches(const std::string& date, uint8_t software, uint8_t function) const {
        // The date alone decides for protocol 0, whose identify does not ask for the dated
        // version.
        if (processorVersion_.Firmware_Date != date) return false;
        return protocol_ == 0 || (processorVersion_.Software_Version == software &&
                                  processorVersion_.Firmware_Function == function);
    }

    // ---- the common procedure

    enum class Outcome { kDone, kStop };

    // Runs one DSP or FPGA part from version check to take-over. A refused start or end frame
    // stops the whole update, while a failed flash write is only noted, so the end frame is still
    // sent and the next parts get their turn.
    Outcome WriteCommonPart(const CommonPart& part) {
        if (package_.Release) {
            QIVFirmwarePartVersion v;
            port_.ReadPartVersion(part.versionAddress, part.versionCode, part.versionDated,
                                  FormatWord(kReadVersion, part.word), v);
            // For a DSP under protocol 0 compareFunction is false, so the date and the software
            // byte are enough to skip the part.
            if (v.Firmware_Date == part.slotDate && v.Software_Version == part.slotSoftware &&
                (!part.compareFunction || v.Firmware_Function == part.slotFunction)) {
                return Outcome::kDone;  // the device already runs it
            }
        }
        const std::string erase = FormatWord(kErase, part.word);
        std::string text = FormatWord(kWriting, part.word);
        // For FPGA1 the start frame is 0x0A, 0x01, 0, 0x01 and the matching end frame below is
        // 0x0A, 0x01, 0, 0.
        if (!port_.SendControlChecked(request_.device, part.group, part.bit, 0, part.bit)) {
            Fail(cfg::seqivBusyErr, text);
            return Outcome::kStop;
        }
        // Erase and write start at the same address because these parts keep no validity mark in
        // front of their data.
        const bool written = port_.WriteFlash(DeviceAddress(), part.data, part.sectors, part.address,
                                              part.address, model_.Package_Data_Len, text, erase);
        if (!written) NoteWriteFailure(text);
        if (!port_.SendControlChecked(request_.device, part.group, part.bit, 0, 0)) {
            Fail(cfg::seqivBusyErr, text);
            return Outcome::kStop;
        }
        // A part that failed to write must not be taken over, and with a processor update pending
        // the final restart starts the new part instead.
        if (written && !processorUpdate_) {
            text = FormatWord(kUpdate, part.word);
            // FPGA1, with take-over bit 0x20, sends 0x04, 0x20, 0, 0x20.
            if (!port_.SendControl(DeviceAddress(), kTakeOverGroup, part.takeOverBit, 0, part.takeOverBit)) {
                Fail(cfg::seqivBusyErr, text);
                if (part.takeOverRefusalStops) return Outcome::kStop;
            } else if (part.finishWait) {
                // The outcome of the wait is not a condition: running out of polls does not fail
                // the part.
                port_.WaitStatusBit(text, request_.device, kFinishedBit, timings_.idlePollIntervalMs,
                                    timings_.idlePollCount);
            }
        }
        return Outcome::kDone;
    }

    // Adds the DSP's own version address and frame bits to the package data. The flash address
    // stays 0, so the caller must set it before writing.
    CommonPart DspPart(std::size_t i, const std::string& word) const {
        CommonPart p = SlotPart(i, word);
        p.versionCode = 0xB0;
        p.versionAddress = static_cast<uint16_t>(kDspVersionBase + request_.device);
        p.versionDated = protocol_ != 0;
        p.compareFunction = protocol_ != 0;
        p.group = 0x09;
        p.bit = 0x10;
        p.takeOverBit = 0x01;
        p.finishWait = true;
        return p;
    }

    // The package's data and version bytes of slot or entry i.
    CommonPart SlotPart(std::size_t i, const std::string& word) const {
        // Group, bits and flash address are left at 0 here; whoever calls this fills them in for
        // the part at hand.
        CommonPart p;
        p.data = package_.QIV_data[i];
        p.word = word;
        p.versionAddress = DeviceAddress();
        p.slotDate = package_.QIV_Date[i];
        p.slotSoftware = package_.QIV_Software[i];
        p.slotFunction = package_.QIV_Function[i];
        // A default taken from the image size, which callers replace when the slot or entry fixes
        // its own sector count.
        p.sectors = SectorsFor(package_.QIV_data[i].size());
        return p;
    }

    // The three FPGAs share group 0x0A and differ in version code, part bit, address and take-over
    // bit. Their version is asked at the device address set by SlotPart.
    CommonPart FpgaPart(std::size_t i, const std::string& word, uint8_t code, uint8_t bit, uint32_t address,
                        uint8_t takeOverBit) const {
        CommonPart p = SlotPart(i, word);
        p.versionCode = code;
        p.group = 0x0A;
        p.bit = bit;
        p.address = address;
        p.takeOverBit = takeOverBit;
        return p;
    }

    // ---- the LCD part

    Outcome WriteLcd(const LcdPart& part) {
        // The LCD has no version command, so the installed version is read from flash: byte 0 must
        // be the valid mark, and the version text is formed from offset 16. A failed or short read
        // counts as "not installed" and the image is written.
        if (package_.Release) {
            std::vector<uint8_t> mark;
            if (port_.ReadFlash(DeviceAddress(), part.signalAddress, kLcdVersionReadLength, mark) &&
                mark.size() >= kLcdVersionReadLength && mark[0] == kMarkValid &&
                HexVersionText(mark, 16) == part.slotVersion) {
                return Outcome::kDone;
            }
        }
        const std::string erase = FormatWord(kErase, "LCD");
        std::string text = FormatWord(kWriting, "LCD");
        constexpr uint8_t kGroup = 0x09, kBit = 0x40, kTakeOver = 0x08;
        if (!port_.SendControlChecked(request_.device, kGroup, kBit, 0, kBit)) {
            Fail(cfg::seqivBusyErr, text);
            return Outcome::kStop;
        }
        // The erase begins at the mark, so the old mark goes with the old image, and the new one
        // is written only after all data. An interrupted write therefore leaves no mark that
        // vouches for half an image.
        if (!port_.WriteFlash(DeviceAddress(), part.data, part.sectors, part.signalAddress, part.dataAddress,
                              model_.Package_Data_Len, text, erase) ||
            !port_.WriteFlashMark(DeviceAddress(), part.signalAddress, text)) {
            // The end frame is still sent so the device is not left in the part's write state. It
            // goes before Fail because its own busy text must not replace the final result.
            port_.SendControlChecked(request_.device, kGroup, kBit, 0, 0);
            Fail(cfg::seCommandGroupError, text);
            return Outcome::kStop;
        }
        if (!port_.SendControlChecked(request_.device, kGroup, kBit, 0, 0)) {
            Fail(cfg::seqivBusyErr, text);
            return Outcome::kStop;
        }
        // As for the common parts, a pending processor update makes the take-over unnecessary,
        // since the restart starts the LCD too.
        if (!processorUpdate_) {
            text = FormatWord(kUpdate, "LCD");
            if (!port_.SendControl(DeviceAddress(), kTakeOverGroup, kTakeOver, 0, kTakeOver)) {
                Fail(cfg::seqivBusyErr, text);
                return Outcome::kStop;
            }
        }
        return Outcome::kDone;
    }

    // Uses the catalog's addresses; a typed entry with its own flash address overrides both
    // afterwards.
    LcdPart LcdFromEntry(std::size_t i, uint32_t sectors) const {
        LcdPart p;
        p.data = package_.QIV_data[i];
        p.slotVersion = package_.QIV_Version[i];
        p.sectors = sectors;
        p.signalAddress = model_.Firmware_MCU_LCDSignal;
        p.dataAddress = model_.Firmware_MCU_LCDAddr;
        return p;
    }

    // ---- the VGA, DVI and HDMI parts: data and mark, no frames

    Outcome WriteInterfacePart(std::size_t slot, const char* word, uint32_t signalAddress,
                               uint32_t dataAddress) {
        const std::string erase = FormatWord(kErase, word);
        const std::string text = FormatWord(kWriting, word);
        // Only one sector is erased, from the mark on, so mark and image have to lie within the
        // same 4096 bytes: with the mark at 0x1000, nothing past 0x1FFF is cleared.
        if (!port_.WriteFlash(DeviceAddress(), package_.QIV_data[slot], kSignalSectors, signalAddress,
                              dataAddress, model_.Package_Data_Len, text, erase)) {
            Fail(cfg::seCommandGroupError, text);
            return Outcome::kStop;
        }
        const std::string markText = FormatWord(kWriteMark, word);
        // The mark comes last, so it exists only for an image that was written completely.
        if (!port_.WriteFlashMark(DeviceAddress(), signalAddress, markText)) {
            Fail(cfg::seqivBusyErr, markText);
            return Outcome::kStop;
        }
        return Outcome::kDone;
    }

    // ---- the processor

    bool WriteProcessor(std::size_t i, uint32_t sectors, uint32_t signalAddress, uint32_t dataAddress) {
        // Writes the processor image and its mark, closes the frame and restarts the device. Any
        // failure stops the update, and the restart is reached only when image, mark and end frame
        // have all succeeded.
        const std::string erase = FormatWord(kErase, "MCU");
        const std::string text = FormatWord(kWriting, "MCU");
        constexpr uint8_t kGroup = 0x09, kBit = 0x20;
        if (!port_.SendControlChecked(request_.device, kGroup, kBit, 0, kBit))
            return Fail(cfg::seQIVTypeErr, text);
        const auto data = std::span<const uint8_t>(package_.QIV_data[i]);
        const bool written = port_.WriteFlash(DeviceAddress(), data, sectors, signalAddress, dataAddress,
                                              model_.Package_Data_Len, text, erase);
        const std::string markText = FormatWord(kWriteMark, "MCU");
        // A failed write skips the mark through the short circuit, so the new image is never
        // declared valid. Unlike the LCD's, this mark also carries the image length.
        if (!written || !port_.WriteFlashMarkLength(DeviceAddress(), signalAddress,
                                                    static_cast<uint32_t>(data.size()), markText)) {
            port_.SendControlChecked(request_.device, kGroup, kBit, 0, 0);
            // The message names the step that failed: the mark if the image was written, otherwise
            // the image.
            return Fail(cfg::seCommandGroupError, written ? markText : text);
        }
        if (!port_.SendControlChecked(request_.device, kGroup, kBit, 0, 0))
            return Fail(cfg::seqivBusyErr, text);
        const std::string update = FormatWord(kUpdate, "MCU");
        // This restart also activates the parts written earlier in the run, so it must come after
        // them; it includes the countdown of mcuRestartWaitMs.
        if (!port_.RestartDevice(request_.device, kMcuRestartCode, timings_.mcuRestartWaitMs, update)) {
            return Fail(cfg::seqivBusyErr, update);
        }
        return true;
    }

    // ---- the sending cards

    enum class CardOutcome { kDone, kStop };

    // Handles a sending card in both file types. Fixed slots stop on every failure and restart the
    // card at once; typed entries tolerate a failed write and may leave the restart to the
    // processor.
    CardOutcome WriteCard(const CardPart& card) {
        const bool fixedSlots = package_.Filetype == kPackageFixedSlots;
        const std::string read = FormatWord(kReadVersion, card.word);
        // In a cascade the device has to be selected first, because the card addresses carry no
        // device number.
        if (model_.Cascade_Enable) {
            port_.Say(read + Tr(kPleaseWait));
            if (!port_.SelectCascade(processorVersion_.QIV_Type, request_.device, read)) {
                Fail(cfg::seNoFindCascade, read);
                return CardOutcome::kStop;
            }
        }
        QIVFirmwarePartVersion version;
        const bool answered = port_.IdentifyCard(card.cardAddress, read, version);
        // Only a fixed-slot package gives up here; a typed one goes on to the image checks, but
        // without an answer the version comparison below is passed over.
        if (!answered && fixedSlots) {
            Fail(cfg::seQIVTypeErr, read);
            return CardOutcome::kStop;
        }
        if (answered && package_.Release) {
            // Protocol 0 compares the version text; later generations compare the date together
            // with the software and function bytes.
            const bool matches = protocol_ == 0 ? version.Firmware_Version == card.slotVersion
                                                : version.Firmware_Date == card.slotDate &&
                                                      version.Software_Version == card.slotSoftware &&
                                                      version.Firmware_Function == card.slotFunction;
            if (matches) return CardOutcome::kDone;
        }

        TQIVTxcFirmwareCheck check;
        const bool readable = CheckQIVTxcFirmware(card.image, true, check);
        // The image is checked before any frame is sent, so a wrong file leaves the card
        // untouched. The warning box appears for an unknown form or a readable image of the wrong
        // kind; other unreadable images fail with the status text alone.
        if (!readable || check.fileType != 1 || check.layout != kTxcLayout10) {
            if (check.unknownForm || readable) port_.Warn(Tr(kUnrecognized));
            Fail(cfg::seQIVTypeErr, read);
            return CardOutcome::kStop;
        }
        // The image must be built for the controller type the card itself reported.
        if (check.controllerType != version.QIV_Type) {
            Fail(cfg::seQIVTypeErr, read);
            return CardOutcome::kStop;
        }

        const std::string erase = FormatWord(kErase, card.word);
        const std::string text = FormatWord(kWriting, card.word);
        port_.Say(text + Tr(kPleaseWait));
        // Card frames go to device 0, not to the requested device.
        if (!port_.SendControlChecked(0, card.group, card.bit, 0, card.bit)) {
            Fail(cfg::seQIVTypeErr, text);
            return CardOutcome::kStop;
        }
        const bool written = port_.WriteTxcFirmware(card.cardAddress, card.image, check.imageIndex,
                                                    check.controllerType, text, erase);
        if (!written) {
            // A typed package falls through to the common end frame below, so the frame is closed
            // exactly once on either path.
            if (fixedSlots) {
                port_.SendControlChecked(0, card.group, card.bit, 0, 0);
                Fail(cfg::seCommandGroupError, text);
                return CardOutcome::kStop;
            }
            NoteWriteFailure(text);
        }
        if (!port_.SendControlChecked(0, card.group, card.bit, 0, 0)) {
            Fail(cfg::seqivBusyErr, text);
            return CardOutcome::kStop;
        }
        // In a fixed-slot package the card is written after the processor's restart, so it always
        // needs its own. Typed cards are written before the processor and can rely on that restart
        // when one is coming.
        if (written && (fixedSlots || !processorUpdate_)) {
            const std::string update = FormatWord(kUpdate, card.restartWord);
            if (!port_.RestartCard(card.cardAddress, timings_.txcRestartWaitMs, update)) {
                Fail(cfg::seqivBusyErr, update);
                return CardOutcome::kStop;
            }
        }
        return CardOutcome::kDone;
    }

    // The caller gives the words, address and frame bits; the image and all version fields come
    // from slot or entry i.
    CardPart CardFrom(std::size_t i, std::string word, std::string restartWord, uint16_t address,
                      uint8_t group, uint8_t bit) const {
        CardPart c;
        c.image = package_.QIV_data[i];
        c.word = std::move(word);
        c.restartWord = std::move(restartWord);
        c.cardAddress = address;
        c.group = group;
        c.bit = bit;
        c.slotVersion = package_.QIV_Version[i];
        c.slotDate = package_.QIV_Date[i];
        c.slotSoftware = package_.QIV_Software[i];
        c.slotFunction = package_.QIV_Function[i];
        return c;
    }

    // ---- file type 1: fixed slots in their order

    bool WriteFixedSlots() {
        // A reference, so clearing the processor's slot below changes package_ itself and the
        // later steps see it as absent.
        auto& valid = package_.QIV_valid;
        if (package_.Release && valid[kSlotMcu] &&
            ProcessorMatches(package_.QIV_Date[kSlotMcu], package_.QIV_Software[kSlotMcu],
                             package_.QIV_Function[kSlotMcu])) {
            valid[kSlotMcu] = false;
        }
        // Has to be set before the first part, since the take-over steps read it.
        processorUpdate_ = valid[kSlotMcu];

        if (model_.Enable_FPGA1 && valid[kSlotFpga1]) {
            auto p = FpgaPart(kSlotFpga1, "FPGA1", 0xB2, 0x01, model_.Firmware_MCU_FPGA1Addr, 0x20);
            p.takeOverRefusalStops = false;
            if (WriteCommonPart(p) == Outcome::kStop) return false;
        }
        if (model_.Enable_FPGA2 && valid[kSlotFpga2]) {
            const auto p = FpgaPart(kSlotFpga2, "FPGA2", 0xB3, 0x02, model_.Firmware_MCU_FPGA2Addr, 0x40);
            if (WriteCommonPart(p) == Outcome::kStop) return false;
        }
        if (valid[kSlotDsp]) {
            auto p = DspPart(kSlotDsp, "DSP");
            // The whole DSP area is erased whatever the image size: 512 sectors of 4096 bytes are
            // 2,097,152 bytes.
            p.sectors = kDspSectors;
            p.address = model_.Firmware_MCU_DSP1Addr;
            if (WriteCommonPart(p) == Outcome::kStop) return false;
        }
        if (model_.Enable_LCD && valid[kSlotLcd]) {
            if (WriteLcd(LcdFromEntry(kSlotLcd, kLcdSectors)) == Outcome::kStop) return false;
        }
        const struct {
            QIVPackageSlot slot;
            const char* word;
            uint32_t signal, data;
        } interfaces[] = {
            {kSlotVga, "VGA", model_.Firmware_MCU_VGASignal, model_.Firmware_MCU_VGAAddr},
            {kSlotDvi, "DVI", model_.Firmware_MCU_DVISignal, model_.Firmware_MCU_DVIAddr},
            {kSlotHdmi, "HDMI", model_.Firmware_MCU_HDMISignal, model_.Firmware_MCU_HDMIAddr},
        };
        // These parts have no version check and no enable flag in the model; a valid slot is
        // always written.
        for (const auto& part : interfaces) {
            if (valid[part.slot] &&
                WriteInterfacePart(part.slot, part.word, part.signal, part.data) == Outcome::kStop) {
                return false;
            }
        }
        // Written after the parts above so that one restart starts them all; the sending card
        // follows because it is restarted separately.
        if (processorUpdate_ && !WriteProcessor(kSlotMcu, kMcuSectors, model_.Firmware_MCU_MCUSignal,
                                                model_.Firmware_MCU_MCUAddr)) {
            return false;
        }
        if (model_.Enable_TXC1 && valid[kSlotTxc1]) {
            // The card is numbered in the texts only when a second one exists, and never for
            // protocol 0.
            const std::string word = protocol_ != 0 && model_.Enable_TXC2 ? "FPGA1" : "FPGA";
            if (WriteCard(CardFrom(kSlotTxc1, word, word, kTxc1Address, 0x09, 0x80)) == CardOutcome::kStop) {
                return false;
            }
        }
        return true;
    }

    // ---- file type 2: typed entries

    uint32_t EntrySectors(std::size_t i) const {
        // A sector count of 0 in the entry means it is derived from the length: 10000 bytes give 3
        // sectors.
        return package_.QIV_Section[i] != 0 ? package_.QIV_Section[i] : SectorsFor(package_.QIV_f_Len[i]);
    }

    // An address of 0 in the entry stands for "not given", and the catalog's address applies.
    uint32_t EntryAddress(std::size_t i, uint32_t catalogAddress) const {
        return package_.QIV_FlashAddr[i] != 0 ? package_.QIV_FlashAddr[i] : catalogAddress;
    }

    // Goes through the entries three times, because package order is not write order: the
    // processor is looked up first but written last, and LCD images wait until the other parts are
    // done.
    bool WriteTypedEntries() {
        const std::size_t n = package_.QIV_BinType.size();
        // First pass: the processor entry and where it goes.
        std::optional<std::size_t> processor;
        uint32_t mcuSignal = model_.Firmware_MCU_MCUSignal;
        uint32_t mcuData = model_.Firmware_MCU_MCUAddr;
        for (std::size_t i = 0; i < n; ++i) {
            if (package_.QIV_BinType[i] != kBinMcu) continue;
            processor = i;
            // An address in the entry replaces both catalog addresses, with the data 9 bytes
            // behind the mark: 0x20000 gives 0x20009.
            if (package_.QIV_FlashAddr[i] != 0) {
                mcuSignal = package_.QIV_FlashAddr[i];
                mcuData = mcuSignal + 9;
            }
            processorUpdate_ =
                !(package_.Release &&
                  ProcessorMatches(package_.QIV_Date[i], package_.QIV_Software[i], package_.QIV_Function[i]));
            // The first processor entry wins; further ones are ignored.
            break;
        }

        // Second pass: DSPs, FPGAs and sending cards in package order.
        for (std::size_t i = 0; i < n; ++i) {
            Outcome outcome = Outcome::kDone;
            switch (package_.QIV_BinType[i]) {
                case kBinDsp1: {
                    auto p = DspPart(i, model_.Enable_DSP2 ? "DSP1" : "DSP");
                    p.sectors = EntrySectors(i);
                    p.address = EntryAddress(i, model_.Firmware_MCU_DSP1Addr);
                    outcome = WriteCommonPart(p);
                    break;
                }
                case kBinDsp2:
                    if (model_.Enable_DSP2) {
                        // Built from SlotPart, not DspPart: DSP2 answers its version at the device
                        // address with code 0xB4, and it is compared by date and function byte
                        // under every protocol.
                        auto p = SlotPart(i, "DSP2");
                        p.versionCode = 0xB4;
                        p.group = 0x0A;
                        p.bit = 0x04;
                        p.takeOverBit = 0x02;
                        p.finishWait = true;
                        p.sectors = EntrySectors(i);
                        p.address = EntryAddress(i, model_.Firmware_MCU_DSP2Addr);
                        outcome = WriteCommonPart(p);
                    }
                    break;
                case kBinFpga1:
                case kBinFpga2:
                case kBinFpga3:
                    outcome = WriteTypedFpga(i);
                    break;
                case kBinTxc1:
                    if (model_.Enable_TXC1) {
                        const std::string word = model_.Enable_TXC2 ? "FPGA1" : "FPGA";
                        // WriteCard has its own outcome type, so a stop returns directly instead
                        // of passing through the shared outcome variable.
                        if (WriteCard(CardFrom(i, word, "FPGA1", kTxc1Address, 0x09, 0x80)) ==
                            CardOutcome::kStop) {
                            return false;
                        }
                    }
                    break;
                case kBinTxc2:
                    if (model_.Enable_TXC2 && WriteCard(CardFrom(i, "FPGA2", "FPGA2", kTxc2Address, 0x0A,
                                                                 0x10)) == CardOutcome::kStop) {
                        return false;
                    }
                    break;
                default:
                    break;
            }
            if (outcome == Outcome::kStop) return false;
        }

        // Third pass: LCD images.
        if (model_.Enable_LCD) {
            for (std::size_t i = 0; i < n; ++i) {
                if (package_.QIV_BinType[i] != kBinLcd) continue;
                LcdPart lcd = LcdFromEntry(i, EntrySectors(i));
                // An LCD image starts 1 byte behind its mark, not 9 as for the processor: 0x30000
                // gives 0x30001.
                if (package_.QIV_FlashAddr[i] != 0) {
                    lcd.signalAddress = package_.QIV_FlashAddr[i];
                    lcd.dataAddress = lcd.signalAddress + 1;
                }
                if (WriteLcd(lcd) == Outcome::kStop) return false;
            }
        }

        // Without a processor entry, or with one that already matches, there is no restart and
        // each part has been activated on its own.
        if (processor && processorUpdate_)
            return WriteProcessor(*processor, EntrySectors(*processor), mcuSignal, mcuData);
        return true;
    }

    Outcome WriteTypedFpga(std::size_t i) {
        const uint8_t kind = package_.QIV_BinType[i];
        if (kind == kBinFpga1 && model_.Enable_FPGA1) {
            // The number appears only when the model has a second or third FPGA to tell it from.
            const char* word = model_.Enable_FPGA2 || model_.Enable_FPGA3 ? "FPGA1" : "FPGA";
            auto p = FpgaPart(i, word, 0xB2, 0x01, EntryAddress(i, model_.Firmware_MCU_FPGA1Addr), 0x20);
            p.sectors = EntrySectors(i);
            return WriteCommonPart(p);
        }
        if (kind == kBinFpga2 && model_.Enable_FPGA2) {
            auto p = FpgaPart(i, "FPGA2", 0xB3, 0x02, EntryAddress(i, model_.Firmware_MCU_FPGA2Addr), 0x40);
            p.sectors = EntrySectors(i);
            return WriteCommonPart(p);
        }
        if (kind == kBinFpga3 && model_.Enable_FPGA3) {
            auto p = FpgaPart(i, "FPGA3", 0xB5, 0x08, EntryAddress(i, model_.Firmware_MCU_FPGA3Addr), 0x80);
            p.sectors = EntrySectors(i);
            return WriteCommonPart(p);
        }
        // An FPGA the model does not have is skipped and does not count as a failure.
        return Outcome::kDone;
    }

    QIVFirmwareUpdatePort& port_;
    const TQIVFirmwareUpdateRequest& request_;
    const win::Clock& clock_;
    const int32_t protocol_;
    // Read once at construction, so one run uses the same timings throughout.
    const QIVFirmwareTimings timings_;
    // Filled by Open. The part descriptions view its data, so its images must not be replaced
    // while parts are being written.
    tag_QIVfileinfo package_;
    // Set by Open and not refreshed after a restart; it is the version found before anything was
    // written.
    QIVFirmwarePartVersion processorVersion_;
    QIVFirmwareModel model_;
    bool processorUpdate_ = false;  // the processor is written; one restart at the end starts every part
    bool writeFailed_ = false;      // a part's write failed and the update went on
};

}  // namespace

bool RunQIVUpdateFirmware(QIVFirmwareUpdatePort& port, const TQIVFirmwareUpdateRequest& request,
                          const win::Clock& clock) {
    // The run lives only for this call, so no state carries over to the next request.
    return FirmwareUpdateRun(port, request, clock).Run();
}

}  // namespace kav::vp
