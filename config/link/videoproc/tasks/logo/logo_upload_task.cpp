/*
 * Runs the logo upload as one fixed sequence over an abstract port: identify, compare the model,
 * look up its logo attributes, build the data, erase and write it, then write the signal bytes. A
 * step that fails ends the run with false, the step counter at its end and a status text.
 */
#include "config/link/videoproc/tasks/logo/logo_upload_task.h"

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/fwupdate/firmware_update_texts.h"

namespace kav::vp {

namespace {

using namespace fwtext;

}  // namespace

bool RunQIVLogo(QIVLogoUploadPort& port, const TQIVLogoRequest& request) {
    port.ClearMessageExist();
    const std::string identify = TrFormat(kReadVersion, kDeviceWord);
    QIVLogoDevice device;
    if (!port.Identify(request.Address_No, identify, device)) {
        port.SetResult(cfg::seQIVTypeErr);
        port.Steps(kLogoSteps, kLogoSteps);
        port.Say(identify + Tr(kFailed) + Tr(kReconnect));
        return false;
    }
    port.Steps(1, kLogoSteps);
    // Both refusals share the jump to the last step; when the model differs and setting is also
    // disabled, the model difference is the one reported.
    if (device.QIV_Type != request.QIV_Type || !device.Setup_Enable) {
        port.Steps(kLogoSteps, kLogoSteps);
        if (device.QIV_Type != request.QIV_Type) {
            port.SetResult(cfg::seQIVTypeErr);
            port.Say(TrFormat(kTypeDifferent, kVideoProcessorCapital) + Tr(kReconnect));
        } else {
            port.SetResult(cfg::seUnableSetup);
            port.Say(TrFormat(kNoSetup, kVideoProcessorCapital));
        }
        return false;
    }
    if (request.applyAll) return true;

    // Returns false itself, so a failing step can end the run with a single return statement.
    const auto fail = [&](cfg::TSendResult result) {
        port.SetResult(result);
        port.Steps(kLogoSteps, kLogoSteps);
        port.Say(request.MessageStr + Tr(kFailed));
        return false;
    };
    const auto model = port.FindModel(device.QIV_Type);
    if (!model) {
        port.Steps(kLogoSteps, kLogoSteps);
        port.Say(request.MessageStr + Tr(kFailed));
        return false;
    }
    // An unknown logo type has no data and no signal bytes: nothing is sent.
    const auto upload = BuildQIVLogoUpload(request.LOGO_Type, *model, request.LOGO_File);
    if (!upload) return fail(cfg::seqivSetupErr);

    // The erase starts at the signal address, not at the data address, so the old signal bytes go
    // together with the old data; by default these are 0xA7000 and 0xA7004.
    if (!port.WriteFlash(request.Address_No, upload->data, model->LOGO_Firmware_Sector,
                         model->LOGO_Firmware_Signal, model->LOGO_Firmware_Addr, model->Package_Data_Len,
                         request.MessageStr, Tr(kEraseLogo))) {
        return fail(cfg::seqivSetupErr);
    }
    port.Steps(2, kLogoSteps);
    // For logo off this writes four 0xFF bytes, the value that erased flash normally holds
    // already.
    if (!port.WriteFlashData(request.Address_No, model->LOGO_Firmware_Signal, upload->signal,
                             request.MessageStr)) {
        return fail(cfg::seqivSetupErr);
    }
    port.Say(request.MessageStr + Tr(kSucceeded));
    port.Steps(kLogoSteps, kLogoSteps);
    return true;
}

}  // namespace kav::vp
