// The firmware update's order of parts, frames, addresses and outcomes, driven against a recording port.
#include "config/link/videoproc/tasks/fwupdate/firmware_update_task.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/firmware/firmware_package.h"
#include "config/link/videoproc/protocol/firmware/tests/package_bytes.h"
#include "config/link/videoproc/tasks/fwupdate/firmware_update_texts.h"
#include "config/link/videoproc/tasks/fwupdate/tests/recording_port.h"
#include "config/model/common/shared_tables.h"
#include "config/model/common/testing/every_catalog.h"
#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

using testing::PutLe16;
using testing::PutLe32;
using testing::RecordingPort;
using Ops = std::vector<std::string>;

// Package, request and the recorded device all carry this type by default, so a test of a mismatch
// changes just one of them.
constexpr uint16_t kModelType = 0x1234;  // the type PackageHeader writes

// One part of a package: its slot (fixed slots) or kind (typed entries), image and version bytes.
struct Part {
    uint8_t slotOrKind;
    std::vector<uint8_t> image;
    // Zero leaves the address to the model's catalog data; another value replaces it.
    uint32_t flashAddress = 0;  // typed entries
    // Zero lets the update work out the sectors from the length, so 5000 bytes take two sectors of
    // 4096; another value is used as it stands.
    uint16_t sectors = 0;       // typed entries
    // The date, software and function defaults equal what Port() reports for the device, so a
    // release package built from them counts as already installed until a test changes one side.
    uint8_t year = 21, month = 5, day = 9, hardware = 1, software = 2, function = 3;
};

std::vector<uint8_t> Image(std::size_t n, uint8_t fill) {
    return std::vector<uint8_t>(n, fill);
}

// A sending-card image of file type 1, layout 0x10, for controller type `type`, APP area 2.
std::vector<uint8_t> TxcImage(uint16_t type, uint8_t fileType = 1) {
    // 64 header bytes are followed by a payload of 32, which is also the length stored at offset
    // 31.
    std::vector<uint8_t> b(64 + 32, 0);
    b[16] = fileType;
    b[17] = 0x10;
    PutLe16(b, 18, type);
    b[27] = 2;
    PutLe32(b, 31, 32);
    // The header carries the plain sum of the payload bytes. Here they run from 64 to 95, so the
    // sum is 2544; changing a payload byte afterwards without updating offset 35 makes the image
    // count as damaged.
    uint32_t sum = 0;
    for (std::size_t i = 64; i < b.size(); ++i) {
        b[i] = static_cast<uint8_t>(i);
        sum += b[i];
    }
    PutLe32(b, 35, sum);
    return b;
}

// Builds a package whose parts are found by slot position. A slot without a part keeps the entry
// the header helper gave it, and an empty list yields a package of the header alone, which the
// opening checks use.
std::vector<uint8_t> FixedSlots(const std::vector<Part>& parts, bool release) {
    auto b = testing::PackageHeader(kPackageFixedSlots, kPackageLayout12, 184, release);
    for (const auto& p : parts) {
        const std::size_t at = 0x31 + 15 * p.slotOrKind;
        // The current size is stored as the image's offset, so the entry must be written before
        // the image is appended.
        testing::PutSlotEntry(b, at, static_cast<uint32_t>(p.image.size()), static_cast<uint32_t>(b.size()),
                              {p.year, p.month, p.day, p.hardware, p.software, p.function});
        b.insert(b.end(), p.image.begin(), p.image.end());
    }
    return b;
}

// Builds a package whose parts are listed with their kind, in the order given. The table grows
// with the list: three entries make a header of 0x31 + 63 = 112 bytes, and the first image starts
// there.
std::vector<uint8_t> TypedEntries(const std::vector<Part>& parts, bool release) {
    auto b =
        testing::PackageHeader(kPackageTypedEntries, kPackageLayout10, 0x31 + 21 * parts.size(), release);
    // The entry count must agree with the table's size.
    PutLe16(b, 0x2F, static_cast<uint16_t>(parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& p = parts[i];
        testing::PutTypedEntry(
            b, i, p.slotOrKind, static_cast<uint32_t>(p.image.size()), static_cast<uint32_t>(b.size()),
            {p.year, p.month, p.day, p.hardware, p.software, p.function}, p.flashAddress, p.sectors);
        b.insert(b.end(), p.image.begin(), p.image.end());
    }
    return b;
}

// Addresses lie far enough apart to tell the parts from each other in the recorded text. The
// distance from signal to data is the room for a part's mark: nine bytes for the processor, one
// for the LCD and four for VGA.
QIVFirmwareModel Model() {
    QIVFirmwareModel m;
    m.Enable_LCD = m.Enable_FPGA1 = m.Enable_FPGA2 = m.Enable_TXC1 = true;
    m.Firmware_MCU_MCUSignal = 0x10000;
    m.Firmware_MCU_MCUAddr = 0x10009;
    m.Firmware_MCU_LCDSignal = 0x20000;
    m.Firmware_MCU_LCDAddr = 0x20001;
    m.Firmware_MCU_DSP1Addr = 0x30000;
    m.Firmware_MCU_DSP2Addr = 0x38000;
    m.Firmware_MCU_FPGA1Addr = 0x40000;
    m.Firmware_MCU_FPGA2Addr = 0x50000;
    m.Firmware_MCU_FPGA3Addr = 0x60000;
    m.Firmware_MCU_VGASignal = 0x70000;
    m.Firmware_MCU_VGAAddr = 0x70004;
    return m;
}

// A device of the package's model whose parts all run the version 21-05-09, software 2, function 3.
RecordingPort Port() {
    RecordingPort port;
    port.model = Model();
    port.device.QIV_Type = kModelType;
    port.device.Firmware_Date = "21-05-09";
    port.device.Software_Version = 2;
    port.device.Firmware_Function = 3;
    for (uint8_t code : {0xB2, 0xB3})
        port.partVersions[{0xF101, code}] = port.device;
    port.partVersions[{0xF201, 0xB0}] = port.device;
    // The card's type 0x0A51 is the one the tests pass to TxcImage when the image is meant to fit.
    port.cards[0xF000] = {0x0A51, "V00000000", "21-05-09", 2, 3};
    return port;
}

bool RunUpdate(RecordingPort& port, const std::vector<uint8_t>& package, bool applyAll = false) {
    TQIVFirmwareUpdateRequest request;
    request.MessageStr = "Update firmware";
    request.applyAll = applyAll;
    request.device = 1;
    request.expectedType = kModelType;
    // The request holds only a span over the caller's bytes. That is enough even for a package
    // built in the call's argument, as the temporary lives until the full expression ends, after
    // the update has returned.
    request.package = package;
    return RunQIVUpdateFirmware(port, request);
}

// Shows the frame sequence for a part without the processor: start, erase and write, end, then
// take-over. The 5000 bytes need two sectors of 4096. The package is not a release, so the part is
// written although its version equals the device's.
TEST(FirmwareUpdateTaskTest, LonePartIsStartedByItsTakeOverFrame) {
    auto port = Port();
    ASSERT_TRUE(RunUpdate(port, FixedSlots({{kSlotFpga1, Image(5000, 0x11)}}, false)));
    // Writes() leaves out entries such as identify and wait, which port.ops does hold; use ops
    // where their place in the order matters.
    EXPECT_EQ(port.Writes(),
              (Ops{"ctl 01 0A 01 00 01", "flash F101 len 5000 sectors 2 erase 40000 write 40000 chunk 512",
                   "ctl 01 0A 01 00 00", "take F101 04 20 00 20"}));
    EXPECT_TRUE(port.messageExistCleared);
    EXPECT_EQ(port.texts.back(), "[shown] Update firmware successfully!");
    EXPECT_EQ(port.result, cfg::seOK);
}

// With a processor image present no part gets a take-over frame, as the restart after the
// processor starts them together. The sending card comes after that restart and has a restart of
// its own.
TEST(FirmwareUpdateTaskTest, WithTheProcessorOneRestartStartsEverything) {
    auto port = Port();
    const auto package = FixedSlots({{kSlotFpga1, Image(10, 1)},
                                     {kSlotDsp, Image(20, 2)},
                                     {kSlotVga, Image(30, 3)},
                                     {kSlotMcu, Image(40, 4)},
                                     {kSlotTxc1, TxcImage(0x0A51)}},
                                    false);
    ASSERT_TRUE(RunUpdate(port, package));
    // The DSP erases 512 sectors and the processor 64, however short their images are. For VGA the
    // erase begins at 70000, the mark's address, while the data go to 70004. Marks are written
    // only after their image, so until the data are in place the erased mark stays blank.
    EXPECT_EQ(port.Writes(), (Ops{
                                 "ctl 01 0A 01 00 01",
                                 "flash F101 len 10 sectors 1 erase 40000 write 40000 chunk 512",
                                 "ctl 01 0A 01 00 00",
                                 "ctl 01 09 10 00 10",
                                 "flash F101 len 20 sectors 512 erase 30000 write 30000 chunk 512",
                                 "ctl 01 09 10 00 00",
                                 "flash F101 len 30 sectors 1 erase 70000 write 70004 chunk 512",
                                 "mark F101 70000",
                                 "ctl 01 09 20 00 20",
                                 "flash F101 len 40 sectors 64 erase 10000 write 10009 chunk 512",
                                 "mark length F101 10000 40",
                                 "ctl 01 09 20 00 00",
                                 "restart 01 01 30000",
                                 "ctl 00 09 80 00 80",
                                 "txc F000 len 96 app 2 type A51",
                                 "ctl 00 09 80 00 00",
                                 "restart card F000 8000",
                             }));
}

// In a release package a part whose version equals the one the device reports is skipped, and
// skipping everything still counts as success.
TEST(FirmwareUpdateTaskTest, ReleaseWhoseVersionedPartsMatchWritesNothing) {
    auto port = Port();
    auto lcd = Image(40, 0);
    lcd[16] = 0x44;  // version bytes of the image after its dropped first byte: d[15..18]
    lcd[17] = 0x33;
    lcd[18] = 0x22;
    lcd[19] = 0x11;
    // What the device returns begins with the mark byte AA, and the image follows one byte later.
    // As the image's own first byte is dropped, byte 16 of the image and byte 16 here are the same
    // version byte.
    port.lcdMark = Image(20, 0);
    port.lcdMark[0] = 0xAA;
    port.lcdMark[16] = 0x44;
    port.lcdMark[17] = 0x33;
    port.lcdMark[18] = 0x22;
    port.lcdMark[19] = 0x11;
    const auto package = FixedSlots({{kSlotFpga1, Image(10, 1)},
                                     {kSlotFpga2, Image(10, 1)},
                                     {kSlotDsp, Image(20, 2)},
                                     {kSlotLcd, lcd},
                                     {kSlotMcu, Image(40, 4)}},
                                    true);
    ASSERT_TRUE(RunUpdate(port, package));
    EXPECT_TRUE(port.Writes().empty());
    EXPECT_EQ(port.texts.back(), "[shown] Update firmware successfully!");

    // One function byte off and the part is written.
    port = Port();
    // The zeroed mark has neither AA nor the image's version bytes, so the LCD no longer matches
    // and is written along with FPGA 2.
    port.lcdMark = Image(20, 0);
    port.partVersions[{0xF101, 0xB3}].Firmware_Function = 4;
    ASSERT_TRUE(RunUpdate(port, package));
    // FPGA 1 still matches and is skipped, which makes the start frame of FPGA 2 the first write.
    EXPECT_EQ(port.Writes().front(), "ctl 01 0A 02 00 02");
    EXPECT_EQ(port.Writes().size(), 4u + 5u);  // FPGA 2 with its take-over; the LCD with its mark
}

// A failed FPGA 1 image still gets its end frame but no take-over, so the device is not told to
// start a part that was not written. The DSP is then written and taken over as usual, and only the
// closing result shows the failure.
TEST(FirmwareUpdateTaskTest, FailedWriteGoesOnButTheRequestFails) {
    auto port = Port();
    // Refusals match the beginning of a recorded operation. The space at the end keeps this one
    // from also matching a length such as 100.
    port.refuse = {"flash F101 len 10 "};
    ASSERT_FALSE(RunUpdate(port, FixedSlots({{kSlotFpga1, Image(10, 1)}, {kSlotDsp, Image(20, 2)}}, false)));
    EXPECT_EQ(port.ops, (Ops{
                            "identify 01 dated",
                            "ctl 01 0A 01 00 01",
                            "flash F101 len 10 sectors 1 erase 40000 write 40000 chunk 512",
                            "ctl 01 0A 01 00 00",
                            "ctl 01 09 10 00 10",
                            "flash F101 len 20 sectors 512 erase 30000 write 30000 chunk 512",
                            "ctl 01 09 10 00 00",
                            "take F101 04 01 00 01",
                            "wait 01 bit 3",
                        }));
    EXPECT_EQ(port.result, cfg::seCommandGroupError);
    EXPECT_EQ(port.texts.back(), "[shown] Update firmware failed!");
}

// Unlike the failed FPGA 1 image above, these refusals end the update on the spot: the last text
// names the step that failed, without the closing text of the request. The package has no
// processor image, so that take-over frames are sent and can be refused.
TEST(FirmwareUpdateTaskTest, RefusalsStopWithTheirCodes) {
    struct Case {
        const char* refused;
        cfg::TSendResult result;
        const char* text;
    };
    // A refused frame or mark is reported as busy, while a refused VGA image gives the group
    // error, the code that a failed FPGA 1 image leads to as well.
    const Case cases[] = {
        {"ctl 01 0A 01 00 01", cfg::seqivBusyErr, "Writing data to FPGA1 flash failed!"},
        {"take F101 04 40", cfg::seqivBusyErr, "Update FPGA2 firmware failed!"},
        {"mark F101 70000", cfg::seqivBusyErr, "Write VGA flash mark failed!"},
        {"flash F101 len 30 ", cfg::seCommandGroupError, "Writing data to VGA flash failed!"},
    };
    for (const auto& c : cases) {
        auto port = Port();
        port.refuse = {c.refused};
        EXPECT_FALSE(RunUpdate(port, FixedSlots({{kSlotFpga1, Image(10, 1)},
                                                 {kSlotFpga2, Image(10, 1)},
                                                 {kSlotVga, Image(30, 3)},
                                                 {kSlotDvi, Image(30, 3)}},
                                                false)))
            << c.refused;
        EXPECT_EQ(port.result, c.result) << c.refused;
        EXPECT_EQ(port.texts.back(), c.text) << c.refused;
        // rfind with position 0 returns 0 only if the operation starts with the refused text. A
        // refused operation is recorded too, so it has to be the last entry.
        EXPECT_EQ(port.ops.back().rfind(c.refused, 0), 0u) << c.refused;  // nothing after it
    }
}

// Goes through the checks made before the first write. They fall into two groups: those that need
// only the package and the request, and those that need the device's answer or its catalog entry.
TEST(FirmwareUpdateTaskTest, OpeningChecks) {
    auto damaged = FixedSlots({{kSlotDsp, Image(20, 2)}}, false);
    // The entry still promises 20 bytes, but only 19 are left behind its offset.
    damaged.resize(damaged.size() - 1);  // the DSP image runs past the end
    auto otherModel = FixedSlots({}, false);
    // The model type sits at 0x12, low byte first; it now differs from the type the request
    // expects.
    PutLe16(otherModel, 0x12, 0x4321);
    auto fileType3 = FixedSlots({}, false);
    fileType3[0] = 3;
    struct Case {
        const char* what;
        int32_t protocol;
        std::vector<uint8_t> package;
        std::function<void(RecordingPort&)> setUp;
        cfg::TSendResult result;
        std::string text;
        // Whether the device was asked at all; false means the refusal came from the package
        // alone.
        bool identified;
    };
    const auto none = [](RecordingPort&) {};
    // The last three cases pass the package checks and fail afterwards. A silent device and a
    // model absent from the catalog share their text but differ in the result code. In the last
    // one the package fits the request, yet the device itself answers with type 7.
    const Case cases[] = {
        {"other model", 2, otherModel, none, cfg::seUnCompatbile, "Parse firmware update file failed!",
         false},
        {"file type 3", 2, fileType3, none, cfg::seUnCompatbile, "Parse firmware update file failed!", false},
        {"image past the end", 2, damaged, none, cfg::seUnCompatbile, "Parse firmware update file failed!",
         false},
        {"too short for protocol 0", 0, testing::PackageHeader(1, 0x10, 112), none, cfg::seUnCompatbile,
         "Parse firmware update file failed!", false},
        {"protocol 4", 4, FixedSlots({}, false), none, cfg::seUnCompatbile,
         "Parse firmware update file failed!", false},
        {"no answer", 2, FixedSlots({}, false), [](RecordingPort& p) { p.refuse = {"identify"}; },
         cfg::seQIVTypeErr, "Read MCU version failed!", true},
        {"not in the catalog", 2, FixedSlots({}, false), [](RecordingPort& p) { p.model.reset(); },
         cfg::seUnCompatbile, "Read MCU version failed!", true},
        {"device of another type", 2, FixedSlots({}, false), [](RecordingPort& p) { p.device.QIV_Type = 7; },
         cfg::seQIVTypeErr, "Video processor type is different! Please reconnect!", true},
    };
    for (const auto& c : cases) {
        auto port = Port();
        port.protocol = c.protocol;
        c.setUp(port);
        EXPECT_FALSE(RunUpdate(port, c.package)) << c.what;
        EXPECT_EQ(port.result, c.result) << c.what;
        EXPECT_EQ(port.texts.back(), c.text) << c.what;
        // Identifying is the first operation recorded, so an empty list means that the update
        // stopped before it.
        EXPECT_EQ(!port.ops.empty(), c.identified) << c.what;
        EXPECT_TRUE(port.Writes().empty()) << c.what;
    }

    // Protocol 0 takes a 113-byte package and reads the short version.
    auto port = Port();
    port.protocol = 0;
    // 113 bytes is the shortest length accepted here, as 112 is refused in the table above. The
    // package carries no parts, so identifying is all that happens.
    EXPECT_TRUE(RunUpdate(port, testing::PackageHeader(1, 0x10, 113)));
    EXPECT_EQ(port.ops, (Ops{"identify 01"}));

    // Apply-to-all ends after the checks without writing.
    port = Port();
    // The same kind of package is written when the last argument is false; here it ends in success
    // with the flash untouched.
    EXPECT_TRUE(RunUpdate(port, FixedSlots({{kSlotFpga1, Image(10, 1)}}, false), true));
    EXPECT_TRUE(port.Writes().empty());
}

// The update's steps and refusals are reported in the console's language.
TEST(FirmwareUpdateTaskTest, StepsAreReportedInTheWindowLanguage) {
    // A package for another type fails in the parsing step, which gives a translated text without
    // any device traffic.
    auto otherModel = FixedSlots({}, false);
    PutLe16(otherModel, 0x12, 0x4321);
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"es", "tr", "kk"}) {
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        // The lookup uses the language set at the time of the call, so it has to follow the switch
        // above.
        const std::string parse = win::_(fwtext::kParse);
        // gettext returns the English text when it finds no translation. Without this check a
        // catalog that was not found would let the comparison below pass in English.
        EXPECT_NE(parse, fwtext::kParse) << "the catalog translates it";
        auto port = Port();
        EXPECT_FALSE(RunUpdate(port, otherModel));
        ASSERT_FALSE(port.texts.empty());
        // Only the beginning is compared, because the text for failure is appended to the step's
        // name.
        EXPECT_EQ(port.texts.back().rfind(parse, 0), 0u) << port.texts.back();
    }
    // The loop above reaches only the parsing text; this covers further texts without running an
    // update for each.
    cfg::testing::ExpectEveryLanguageTranslates({fwtext::kParse, fwtext::kErase, fwtext::kWriting,
                                                 fwtext::kWriteMark, fwtext::kUnrecognized,
                                                 fwtext::kEraseLogo});
}

// The entry's address 0x123000 replaces the catalog's signal address, and the data keep the
// distance of nine bytes, landing at 0x123009. Its sectors follow from the 5000 bytes, two instead
// of the 64 used for a fixed slot. FPGA 1 has no address of its own and stays at 0x40000, but
// erases the seven sectors its entry asks for.
TEST(FirmwareUpdateTaskTest, TypedProcessorEntryMovesItsMarkAndData) {
    auto port = Port();
    const auto package = TypedEntries(
        {{kBinMcu, Image(5000, 4), 0x123000, 0}, {kBinFpga1, Image(100, 1), 0, 7}, {9, Image(3, 0)}}, false);
    // The processor is listed first yet written last, so the order of the entries does not decide
    // the order of writing. The entry of kind 9 is passed over without failing the update.
    ASSERT_TRUE(RunUpdate(port, package));
    EXPECT_EQ(port.Writes(), (Ops{
                                 "ctl 01 0A 01 00 01",
                                 "flash F101 len 100 sectors 7 erase 40000 write 40000 chunk 512",
                                 "ctl 01 0A 01 00 00",
                                 "ctl 01 09 20 00 20",
                                 "flash F101 len 5000 sectors 2 erase 123000 write 123009 chunk 512",
                                 "mark length F101 123000 5000",
                                 "ctl 01 09 20 00 00",
                                 "restart 01 01 30000",
                             }));
}

// A sending-card image is checked by its form, its sum and the card's type before anything is
// written. All these refusals share one result code; only an image whose form is not accepted also
// raises a warning.
TEST(FirmwareUpdateTaskTest, SendingCardImageMustFitTheCard) {
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        uint16_t cardType;
        bool warned;
    };
    auto damaged = TxcImage(0x0A51);
    // Flipping the lowest bit turns the last byte from 95 into 94, so the payload adds up to 2543
    // while the header still says 2544.
    damaged.back() ^= 1;
    const Case cases[] = {
        {"unknown form", TxcImage(0x0A51, 5), 0x0A51, true},
        {"file type 2",
         [] {
             auto b = TxcImage(0x0A51, 2);
             b.resize(192);
             return b;
         }(),
         0x0A51, true},
        {"damaged", damaged, 0x0A51, false},
        {"other card", TxcImage(0x0A52), 0x0A51, false},
    };
    for (const auto& c : cases) {
        auto port = Port();
        port.cards[0xF000].QIV_Type = c.cardType;
        EXPECT_FALSE(RunUpdate(port, FixedSlots({{kSlotTxc1, c.image}}, false))) << c.what;
        EXPECT_EQ(port.result, cfg::seQIVTypeErr) << c.what;
        EXPECT_EQ(port.warnings.size(), c.warned ? 1u : 0u) << c.what;
        EXPECT_TRUE(port.Writes().empty()) << c.what;
    }

    // With cascading the select frame comes first; a refused select stops.
    auto port = Port();
    port.model->Cascade_Enable = true;
    port.refuse = {"select"};
    EXPECT_FALSE(RunUpdate(port, FixedSlots({{kSlotTxc1, TxcImage(0x0A51)}}, false)));
    // The select frame names the model type and the device. Being the last operation, it shows
    // that no start frame or image was sent after the refusal.
    EXPECT_EQ(port.ops.back(), "select 1234 01");
    EXPECT_EQ(port.result, cfg::seNoFindCascade);
}

}  // namespace
}  // namespace kav::vp
