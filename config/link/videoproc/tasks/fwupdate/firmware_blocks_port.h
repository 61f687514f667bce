#pragma once
// The firmware update's device operations carried out with the command building blocks on the call of
// the current request.
#include <functional>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/tasks/fwupdate/firmware_update_port.h"
#include "config/model/qiv/qiv_records.h"

namespace kav::vp {

// Identifies the device the request frame is addressed to (command 0x82), expecting the reply from
// `address`, with the text prefix, the result texts when `report`, and `retries` further attempts.
using QIVIdentifyBlock =
    std::function<bool(TQIVCall& call, std::uint16_t address, const std::string& text,
                       cfg::tag_QIVVersion& version, bool report, std::uint16_t retries)>;

class QIVFirmwareBlocksPort final : public QIVFirmwareUpdatePort {
  public:
    // `identify` serves the short and the dated identify alike: the update compares dates and version
    // bytes only. `protocol` is the connected profile's generation.
    QIVFirmwareBlocksPort(TQIVCall& call, QIVIdentifyBlock identify, int32_t protocol);

    int32_t Protocol() const override { return protocol_; }
    QIVFirmwareTimings Timings() const override;
    void SetResult(cfg::TSendResult result) override;
    void ClearMessageExist() override;
    void Say(const std::string& text, bool shown) override;
    void Warn(const std::string& text) override;

    bool Identify(uint8_t device, bool dated, const std::string& prefix,
                  QIVFirmwarePartVersion& out) override;
    bool IdentifyCard(uint16_t cardAddress, const std::string& prefix, QIVFirmwarePartVersion& out) override;
    std::optional<QIVFirmwareModel> FindModel(uint16_t type) override;
    bool SelectCascade(uint16_t type, uint8_t device, const std::string& prefix) override;

    bool ReadPartVersion(uint16_t address, uint8_t code, bool dated, const std::string& prefix,
                         QIVFirmwarePartVersion& out) override;
    bool ReadFlash(uint16_t address, uint32_t flashAddress, uint32_t length,
                   std::vector<uint8_t>& out) override;
    bool WriteFlash(uint16_t address, std::span<const uint8_t> data, uint32_t sectors, uint32_t eraseAddress,
                    uint32_t writeAddress, uint32_t chunk, const std::string& prefix,
                    const std::string& erasePrefix) override;
    bool WriteFlashMark(uint16_t address, uint32_t signalAddress, const std::string& prefix) override;
    bool WriteFlashMarkLength(uint16_t address, uint32_t signalAddress, uint32_t dataLength,
                              const std::string& prefix) override;
    bool WriteTxcFirmware(uint16_t cardAddress, std::span<const uint8_t> image, uint8_t appIndex,
                          uint16_t controllerType, const std::string& prefix,
                          const std::string& erasePrefix) override;

    bool SendControlChecked(uint8_t device, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t kind) override;
    bool SendControl(uint16_t address, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) override;
    bool RestartDevice(uint8_t device, uint8_t code, uint32_t waitMs, const std::string& prefix) override;
    bool RestartCard(uint16_t cardAddress, uint32_t waitMs, const std::string& prefix) override;
    bool WaitStatusBit(const std::string& prefix, uint8_t device, unsigned bit, uint32_t pauseMs,
                       int32_t count) override;

  private:
    // Addresses the request frame to a device (class 8) or a built-in sending card (class 0).
    void AddressTo(uint16_t address);

    // Worker thread only, for the one request.
    TQIVCall& call_;
    QIVIdentifyBlock identify_;
    const int32_t protocol_;
    pugi::xml_node model_;  // the catalog entry FindModel found
};

}  // namespace kav::vp
