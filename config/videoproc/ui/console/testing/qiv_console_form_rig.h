#pragma once
// Test rig for the console window: simulated devices on a serial line (see QIVSerialSimRig, the port
// left closed for the worker), a worker whose connection step is a stand-in reporting device 1 and its
// parameters as the connection task does, and the window over them. Register further stand-ins on
// `worker` before Open(). Header only; the including test links kav_vp_console_form, kav_sim_videoproc
// and kav_testing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/videoproc/ui/console/qiv_main_form.h"

namespace kav::vp::testing {

class QIVConsoleFormRig {
  public:
    QIVConsoleFormRig() : rig{1, false}, worker(rig.guard, rig.link), ports{rig.link.tagQIVPort.szComPort} {
        worker.RegisterOperation(cfg::SendType_QIV_Connecting, [this](link::TWorkerJob& job) {
            TQIVCall call{job.guard, job.link, job.packet, job.status, rig.state, job.wnd()};
            cfg::tag_QIVVersion version;
            version.QIV_Type = 21586;
            version.Address = 1;
            version.Setup_Enable = true;
            SendQIVDataReport(call, QIVReport_Device, version);
            cfg::tag_QIVParameters params;
            params.QIV_Type = 21586;
            params.Address_No = 1;
            SendQIVDataReport(call, QIVReport_Parameters, params);
            return true;
        });
    }

    // The window over the rig, in English, not yet shown.
    TFQIV_Main& Open() {
        form_ = std::make_unique<TFQIV_Main>(TQIVConsoleEnvironment{
            rig.guard,
            rig.link,
            &worker,
            qiv,
            rig.state,
            QIVListCatalog().list,
            &prompter,
            [this] { return ports; },
            [](bool) { return cfg::Ttag_adapterInfos{}; },
            &tx,
            [this](bool wireless, bool enabled) { return linkDialog && linkDialog(wireless, enabled); },
            {},
            {}});
        form_->m_nLanguageID = 1;
        return *form_;
    }

    QIVSerialSimRig rig;
    cfg::Tqiv qiv;
    win::ScriptedPrompter prompter;
    link::TCommunicateThread worker;
    const std::vector<std::string> ports;
    cfg::TTx tx;
    // The IP (false) and WiFi (true) configuration dialogs: a test's stand-in.
    std::function<bool(bool wireless, bool enabled)> linkDialog;

  private:
    // Last, so the window goes before the worker and the link it uses.
    std::unique_ptr<TFQIV_Main> form_;
};

}  // namespace kav::vp::testing
