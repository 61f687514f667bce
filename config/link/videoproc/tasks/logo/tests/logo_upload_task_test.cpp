// The logo upload's device check, order of writes and outcomes, driven against a recording port.
#include "config/link/videoproc/tasks/logo/logo_upload_task.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace kav::vp {
namespace {

using Ops = std::vector<std::string>;

// Pads to two digits only up to 0xFF, so one helper prints both kinds of number in the recorded
// texts: device number 2 gives "02" and flash address 0xA7000 gives "A7000".
std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, v > 0xFF ? "%X" : "%02X", v);
    return text;
}

// Stands in for the device and the window. The defaults describe a device that passes the checks
// (its type equals the one in Request, setting is allowed, the model is found), so a test changes
// only the part it is about. Exchanges with the device go into `ops` as text, and what the user
// would see goes into `texts` and `steps`.
class RecordingLogoPort : public QIVLogoUploadPort {
  public:
    QIVLogoDevice device{0x5678, true};
    std::optional<QIVLogoModel> model = QIVLogoModel{};
    // Beginnings of operation texts to refuse: "flash" refuses a flash write whatever its device,
    // length or addresses are.
    std::vector<std::string> refuse;
    Ops ops;
    Ops texts;
    std::vector<uint32_t> steps;
    cfg::TSendResult result = cfg::seOK;

    void SetResult(cfg::TSendResult r) override { result = r; }
    void ClearMessageExist() override {}
    void Say(const std::string& text) override { texts.push_back(text); }
    void Steps(uint32_t done, uint32_t total) override {
        EXPECT_EQ(total, 3u);
        steps.push_back(done);
    }
    // `out` is filled even when the operation is refused, so the return value alone tells the task
    // that nothing answered.
    bool Identify(uint8_t n, const std::string&, QIVLogoDevice& out) override {
        out = device;
        return Record("identify " + Hex(n));
    }
    std::optional<QIVLogoModel> FindModel(uint16_t) override { return model; }
    bool WriteFlash(uint8_t n, std::span<const uint8_t> data, uint32_t sectors, uint32_t erase,
                    uint32_t write, uint32_t chunk, const std::string& prefix,
                    const std::string& erasePrefix) override {
        // Every argument the task chooses goes into the text, so one string comparison checks them
        // all. The erase text is printed before the write text, the reverse of the parameter
        // order.
        return Record("flash " + Hex(n) + " len " + std::to_string(data.size()) + " sectors " +
                      std::to_string(sectors) + " erase " + Hex(erase) + " write " + Hex(write) + " chunk " +
                      std::to_string(chunk) + " [" + erasePrefix + "|" + prefix + "]");
    }
    bool WriteFlashData(uint8_t n, uint32_t flash, std::span<const uint8_t> bytes,
                        const std::string&) override {
        std::string op = "data " + Hex(n) + " " + Hex(flash);
        for (uint8_t b : bytes)
            op += " " + Hex(b);
        return Record(op);
    }

  private:
    bool Record(std::string op) {
        // Recorded before the refusal is decided, so a refused operation still counts in `ops`.
        ops.push_back(op);
        for (const auto& prefix : refuse) {
            // With start position 0, rfind can match only at the beginning, which makes this a
            // starts-with test.
            if (op.rfind(prefix, 0) == 0) return false;
        }
        return true;
    }
};

// The file named here is not expected to exist; the upload case still expects 1084 bytes of data.
TQIVLogoRequest Request(uint8_t logoType) {
    TQIVLogoRequest request;
    request.MessageStr = "Set LOGO";
    request.Address_No = 2;
    request.QIV_Type = 0x5678;
    request.LOGO_Type = logoType;
    request.LOGO_File = "/nonexistent/logo.bmp";
    return request;
}

// Comparing the whole list pins the order as well as the content: identify, then the data at
// A7004, then four signal bytes at A7000. The erase starts at A7000, so the signal bytes land in
// flash that the earlier step has already erased.
TEST(LogoUploadTaskTest, DataFirstThenTheSignalBytes) {
    struct Case {
        uint8_t logoType;
        Ops expected;
    };
    const Case cases[] = {
        {kLogoOff,
         {"identify 02",
          "flash 02 len 60 sectors 1 erase A7000 write A7004 chunk 512 [Erase LOGO flash|Set LOGO]",
          "data 02 A7000 FF FF FF FF"}},
        {kLogoMarkValid,
         {"identify 02",
          "flash 02 len 60 sectors 1 erase A7000 write A7004 chunk 512 [Erase LOGO flash|Set LOGO]",
          "data 02 A7000 AA AA AA AA"}},
        {kLogoUpload,
         {"identify 02",
          "flash 02 len 1084 sectors 1 erase A7000 write A7004 chunk 512 [Erase LOGO flash|Set LOGO]",
          "data 02 A7000 AA AA AA AA"}},
    };
    for (const auto& c : cases) {
        RecordingLogoPort port;
        EXPECT_TRUE(RunQIVLogo(port, Request(c.logoType))) << int(c.logoType);
        EXPECT_EQ(port.ops, c.expected) << int(c.logoType);
        EXPECT_EQ(port.texts.back(), "Set LOGO successfully!");
        // Exact equality rules out a skipped, repeated or late progress step.
        EXPECT_EQ(port.steps, (std::vector<uint32_t>{1, 2, 3}));
    }
}

// Sets all four placement values of the model to new ones. The signal address 0x1000 is both the
// erase start and the target of the last write, while the data go to 0x1010, so the distance
// between them follows the model and is not fixed at four bytes.
TEST(LogoUploadTaskTest, ModelAttributesPlaceTheLogo) {
    RecordingLogoPort port;
    port.model->LOGO_Firmware_Signal = 0x1000;
    port.model->LOGO_Firmware_Addr = 0x1010;
    port.model->LOGO_Firmware_Sector = 3;
    port.model->Package_Data_Len = 256;
    ASSERT_TRUE(RunQIVLogo(port, Request(kLogoOff)));
    EXPECT_EQ(port.ops[1],
              "flash 02 len 60 sectors 3 erase 1000 write 1010 chunk 256 [Erase LOGO flash|Set LOGO]");
    EXPECT_EQ(port.ops[2], "data 02 1000 FF FF FF FF");
}

// The `ops` column tells how far a run got: 1 means it stopped after the identify, 2 at the flash
// data, 3 at the signal bytes.
TEST(LogoUploadTaskTest, FailuresAndTheirCodes) {
    struct Case {
        const char* what;
        uint8_t logoType;
        std::function<void(RecordingLogoPort&)> setUp;
        cfg::TSendResult result;
        const char* text;
        std::size_t ops;
    };
    // The row for a model missing from the catalog pairs a false return with seOK, so there the
    // return value and the text carry the failure.
    const Case cases[] = {
        {"no answer", kLogoOff, [](auto& p) { p.refuse = {"identify"}; }, cfg::seQIVTypeErr,
         "Read video processor version failed! Please reconnect!", 1},
        {"other model", kLogoOff, [](auto& p) { p.device.QIV_Type = 1; }, cfg::seQIVTypeErr,
         "Video processor type is different! Please reconnect!", 1},
        {"setting not allowed", kLogoOff, [](auto& p) { p.device.Setup_Enable = false; }, cfg::seUnableSetup,
         "The current version of Video processor cannot set parameters, please upgrade to the latest "
         "version!",
         1},
        {"not in the catalog", kLogoOff, [](auto& p) { p.model.reset(); }, cfg::seOK, "Set LOGO failed!", 1},
        {"unknown logo type", 5, [](auto&) {}, cfg::seqivSetupErr, "Set LOGO failed!", 1},
        {"data refused", kLogoOff, [](auto& p) { p.refuse = {"flash"}; }, cfg::seqivSetupErr,
         "Set LOGO failed!", 2},
        {"signal refused", kLogoOff, [](auto& p) { p.refuse = {"data"}; }, cfg::seqivSetupErr,
         "Set LOGO failed!", 3},
    };
    for (const auto& c : cases) {
        RecordingLogoPort port;
        c.setUp(port);
        EXPECT_FALSE(RunQIVLogo(port, Request(c.logoType))) << c.what;
        EXPECT_EQ(port.result, c.result) << c.what;
        EXPECT_EQ(port.texts.back(), c.text) << c.what;
        EXPECT_EQ(port.ops.size(), c.ops) << c.what;
        // Progress must reach its end on an early stop too.
        EXPECT_EQ(port.steps.back(), 3u) << c.what;
    }
}

// The upload type would normally lead to two writes, so a single recorded identify shows that
// `applyAll` ends the run before them.
TEST(LogoUploadTaskTest, ApplyToAllEndsAfterTheDeviceCheck) {
    RecordingLogoPort port;
    auto request = Request(kLogoUpload);
    request.applyAll = true;
    EXPECT_TRUE(RunQIVLogo(port, request));
    EXPECT_EQ(port.ops, (Ops{"identify 02"}));
}

}  // namespace
}  // namespace kav::vp
