/*
 * Uploads a logo to a video processor, with all device access, progress and messages going through
 * the port object. The device is identified and compared with the request before anything is
 * written; then the logo data is built for its model and written, followed by the signal bytes.
 * Each failure moves the progress to its last step, shows a text and returns false.
 */
#include "config/videoproc/logo/logo_upload_task.h"

#include "config/videoproc/util/command_texts.h"

namespace kav::vp {

namespace {

using namespace vptext;

constexpr const char* kEraseLogo = "Erase LOGO flash";
constexpr const char* kNoSetup =
    "The current version of %s cannot set parameters, please upgrade to the latest version!";

}  // namespace

bool RunQIVLogo(QIVLogoUploadPort& port, const TQIVLogoRequest& request) {
    port.ClearMessageExist();
    const std::string identify = Format(kReadVersion, "video processor");
    QIVLogoDevice device;
    if (!port.Identify(request.Address_No, identify, device)) {
        port.SetResult(cfg::seQIVTypeErr);
        port.Steps(kLogoSteps, kLogoSteps);
        port.Say(identify + Text(kFailed) + Text(kReconnect));
        return false;
    }
    port.Steps(1, kLogoSteps);
    // Type is looked at before setup permission, so a device that fails both is reported as a
    // different type.
    if (device.QIV_Type != request.QIV_Type || !device.Setup_Enable) {
        port.Steps(kLogoSteps, kLogoSteps);
        if (device.QIV_Type != request.QIV_Type) {
            port.SetResult(cfg::seQIVTypeErr);
            port.Say(Format(kTypeDifferent, Text(kVideoProcessor)) + Text(kReconnect));
        } else {
            port.SetResult(cfg::seUnableSetup);
            port.Say(Format(kNoSetup, Text(kVideoProcessor)));
        }
        return false;
    }
    // With applyAll the run ends after the identity check: it returns true with nothing written
    // and the progress still at step 1.
    if (request.applyAll) return true;

    const auto fail = [&](cfg::TSendResult result) {
        port.SetResult(result);
        port.Steps(kLogoSteps, kLogoSteps);
        port.Say(request.MessageStr + Text(kFailed));
        return false;
    };
    const auto model = port.FindModel(device.QIV_Type);
    if (!model) {
        port.Steps(kLogoSteps, kLogoSteps);
        port.Say(request.MessageStr + Text(kFailed));
        return false;
    }
    // An unknown logo type has no data and no signal bytes: nothing is sent.
    const auto upload = BuildQIVLogoUpload(request.LOGO_Type, *model, request.LOGO_File);
    if (!upload) return fail(cfg::seqivSetupErr);

    // The signal bytes are written only after the data has succeeded, so a failed data write
    // leaves them unsent.
    if (!port.WriteFlash(request.Address_No, upload->data, model->LOGO_Firmware_Sector,
                         model->LOGO_Firmware_Signal, model->LOGO_Firmware_Addr, model->Package_Data_Len,
                         request.MessageStr, Text(kEraseLogo))) {
        return fail(cfg::seqivSetupErr);
    }
    port.Steps(2, kLogoSteps);
    if (!port.WriteFlashData(request.Address_No, model->LOGO_Firmware_Signal, upload->signal,
                             request.MessageStr)) {
        return fail(cfg::seqivSetupErr);
    }
    port.Say(request.MessageStr + Text(kSucceeded));
    port.Steps(kLogoSteps, kLogoSteps);
    return true;
}

}  // namespace kav::vp
