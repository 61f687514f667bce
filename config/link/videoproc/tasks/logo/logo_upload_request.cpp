/*
 * Turns a worker request into a run of the logo upload: it takes the parameter record and the
 * arguments out of the request, copies the needed fields into a TQIVLogoRequest and hands that to
 * RunQIVLogo with a port bound to the call.
 */
#include "config/link/videoproc/tasks/logo/logo_upload_request.h"

#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/link/videoproc/tasks/logo/logo_blocks_port.h"
#include "config/link/videoproc/tasks/logo/logo_upload_task.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"

namespace kav::vp {

bool RunQIVLogoTask(TQIVCall& call, const TQIVTaskBlocks& blocks, const link::TWorkerRequest& request) {
    const cfg::TQIV_para* para = QIVRequestPara(request);
    const auto* args = request.ArgsAs<link::TQIVParasRequest>();
    // Both pointers are checked before either is dereferenced below.
    if (para == nullptr || args == nullptr) return RefuseQIVRequestWithoutRecord(call, request.MessageStr);
    QIVLogoBlocksPort port(call, blocks.identify);
    TQIVLogoRequest logo;
    logo.MessageStr = request.MessageStr;
    logo.applyAll = args->ApplyAll;
    logo.Address_No = para->Address_No;
    logo.QIV_Type = para->QIV_Type;
    logo.LOGO_Type = para->LOGO_Type;
    logo.LOGO_File = para->LOGO_File;
    return RunQIVLogo(port, logo);
}

}  // namespace kav::vp
