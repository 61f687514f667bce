#pragma once
// The device operations of the logo upload on the link of the current request; QIVLogoBlocksPort
// carries them out with the command building blocks.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "config/link/videoproc/tasks/logo/logo_data.h"
#include "config/model/common/send_result.h"

namespace kav::vp {

// What the identify tells the logo upload.
struct QIVLogoDevice {
    uint16_t QIV_Type = 0;
    bool Setup_Enable = false;  // the device's firmware lets parameters be set
};

class QIVLogoUploadPort {
  public:
    virtual ~QIVLogoUploadPort() = default;

    virtual void SetResult(cfg::TSendResult result) = 0;
    virtual void ClearMessageExist() = 0;
    // Sets the status text and reports it.
    virtual void Say(const std::string& text) = 0;
    // The step counter of the request (done of total), reported as progress.
    virtual void Steps(uint32_t done, uint32_t total) = 0;

    // Device `device` (0xF100 + device), one retry, with its own result texts.
    virtual bool Identify(uint8_t device, const std::string& prefix, QIVLogoDevice& out) = 0;
    // The answering model's logo attributes; nullopt when the model is not in the catalog.
    virtual std::optional<QIVLogoModel> FindModel(uint16_t type) = 0;
    // Erases `sectors` sectors from `eraseAddress` (caption `erasePrefix`), then writes `data` from
    // `writeAddress` in frames of at most `chunk` bytes with percent progress (caption `prefix`).
    virtual bool WriteFlash(uint8_t device, std::span<const uint8_t> data, uint32_t sectors,
                            uint32_t eraseAddress, uint32_t writeAddress, uint32_t chunk,
                            const std::string& prefix, const std::string& erasePrefix) = 0;
    // One short flash write (pause 50 ms after the answer).
    virtual bool WriteFlashData(uint8_t device, uint32_t flashAddress, std::span<const uint8_t> bytes,
                                const std::string& prefix) = 0;
};

}  // namespace kav::vp
