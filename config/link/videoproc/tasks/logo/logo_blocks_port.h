#pragma once
// The logo upload's device operations carried out with the command building blocks on the call of the
// current request.
#include "config/link/videoproc/protocol/exchange/qiv_call.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/tasks/fwupdate/firmware_blocks_port.h"
#include "config/link/videoproc/tasks/logo/logo_upload_port.h"

namespace kav::vp {

class QIVLogoBlocksPort final : public QIVLogoUploadPort {
  public:
    QIVLogoBlocksPort(TQIVCall& call, QIVIdentifyBlock identify);

    void SetResult(cfg::TSendResult result) override;
    void ClearMessageExist() override;
    void Say(const std::string& text) override;
    void Steps(uint32_t done, uint32_t total) override;
    bool Identify(uint8_t device, const std::string& prefix, QIVLogoDevice& out) override;
    std::optional<QIVLogoModel> FindModel(uint16_t type) override;
    bool WriteFlash(uint8_t device, std::span<const uint8_t> data, uint32_t sectors, uint32_t eraseAddress,
                    uint32_t writeAddress, uint32_t chunk, const std::string& prefix,
                    const std::string& erasePrefix) override;
    bool WriteFlashData(uint8_t device, uint32_t flashAddress, std::span<const uint8_t> bytes,
                        const std::string& prefix) override;

  private:
    // Worker thread only, for the one request.
    TQIVCall& call_;
    QIVIdentifyBlock identify_;
    TQIVSteps steps_;
};

}  // namespace kav::vp
