#pragma once
// The device operations the firmware update is made of, on the link of the current request: identify,
// version reads, flash writes and marks, part control frames, restarts and the status reports. The task
// drives them in the order its tables give; QIVFirmwareBlocksPort carries them out with the command
// building blocks.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/link/videoproc/tasks/fwupdate/firmware_model.h"
#include "config/model/common/send_result.h"

namespace kav::vp {

// A version as a device or one of its parts reports it.
struct QIVFirmwarePartVersion {
    uint16_t QIV_Type = 0;
    std::string Firmware_Version;
    std::string Firmware_Date;
    uint8_t Software_Version = 0;
    uint8_t Firmware_Function = 0;
};

// Timings of the update, from the shared settings.
struct QIVFirmwareTimings {
    uint32_t cmd84WaitMs = 3600;  // reply wait of a restart command
    uint32_t mcuRestartWaitMs = 30000;
    uint32_t txcRestartWaitMs = 8000;
    int32_t idlePollCount = 0;
    uint32_t idlePollIntervalMs = 0;
};

class QIVFirmwareUpdatePort {
  public:
    virtual ~QIVFirmwareUpdatePort() = default;

    // --- the request's state and reports
    virtual int32_t Protocol() const = 0;  // the connected profile's protocol generation
    virtual QIVFirmwareTimings Timings() const = 0;
    virtual void SetResult(cfg::TSendResult result) = 0;
    virtual void ClearMessageExist() = 0;
    // Sets the status text and reports it; `shown` marks the report as one to show to the user.
    virtual void Say(const std::string& text, bool shown = false) = 0;
    // The warning box over the console window, with the caption "Prompt".
    virtual void Warn(const std::string& text) = 0;

    // --- identification and the catalog
    // Device `device` (0xF100 + device), with one retry and its own result texts; `dated` asks the long
    // version text.
    virtual bool Identify(uint8_t device, bool dated, const std::string& prefix,
                          QIVFirmwarePartVersion& out) = 0;
    // A built-in sending card (0xF000 or 0xF001, controller class 0), with one retry and result texts.
    virtual bool IdentifyCard(uint16_t cardAddress, const std::string& prefix,
                              QIVFirmwarePartVersion& out) = 0;
    virtual std::optional<QIVFirmwareModel> FindModel(uint16_t type) = 0;
    // The select frame of a cascade (to device 0) for the model type and device number.
    virtual bool SelectCascade(uint16_t type, uint8_t device, const std::string& prefix) = 0;

    // --- versions and flash of device `address`
    virtual bool ReadPartVersion(uint16_t address, uint8_t code, bool dated, const std::string& prefix,
                                 QIVFirmwarePartVersion& out) = 0;
    virtual bool ReadFlash(uint16_t address, uint32_t flashAddress, uint32_t length,
                           std::vector<uint8_t>& out) = 0;
    // Erases `sectors` 4096-byte sectors from `eraseAddress`, then writes `data` from `writeAddress` in
    // frames of `chunk` bytes, with percent progress.
    virtual bool WriteFlash(uint16_t address, std::span<const uint8_t> data, uint32_t sectors,
                            uint32_t eraseAddress, uint32_t writeAddress, uint32_t chunk,
                            const std::string& prefix, const std::string& erasePrefix) = 0;
    virtual bool WriteFlashMark(uint16_t address, uint32_t signalAddress, const std::string& prefix) = 0;
    virtual bool WriteFlashMarkLength(uint16_t address, uint32_t signalAddress, uint32_t dataLength,
                                      const std::string& prefix) = 0;
    // Erase, write and verify of a sending card's image where the model's entry for that card type
    // says, after which the card starts from APP area `appIndex`.
    virtual bool WriteTxcFirmware(uint16_t cardAddress, std::span<const uint8_t> image, uint8_t appIndex,
                                  uint16_t controllerType, const std::string& prefix,
                                  const std::string& erasePrefix) = 0;

    // --- control and restart
    // Control frame b0, b1, b2, kind to device `device` (command 0xA0, busy text when refused).
    virtual bool SendControlChecked(uint8_t device, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t kind) = 0;
    virtual bool SendControl(uint16_t address, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) = 0;
    // Restart of device `device` with the data byte, then the countdown of `waitMs`; the reply wait of
    // the restart command is the timings' cmd84WaitMs.
    virtual bool RestartDevice(uint8_t device, uint8_t code, uint32_t waitMs, const std::string& prefix) = 0;
    // Restart of a built-in sending card without data, then the countdown.
    virtual bool RestartCard(uint16_t cardAddress, uint32_t waitMs, const std::string& prefix) = 0;
    // Polls status bit `bit` of device `device` up to `count` times, `pauseMs` apart.
    virtual bool WaitStatusBit(const std::string& prefix, uint8_t device, unsigned bit, uint32_t pauseMs,
                               int32_t count) = 0;
};

}  // namespace kav::vp
