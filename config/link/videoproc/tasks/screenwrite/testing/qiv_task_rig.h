#pragma once
// Test rig for the write tasks: the serial simulator rig, a report window, the connected model's
// profile, and an identify block that reads the model type of command 0x82 (setting allowed).
// Header only; the including test links kav_vp_screenwrite, kav_sim_videoproc and kav_testing.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "config/link/videoproc/protocol/exchange/qiv_exchange.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp::testing {

inline bool SimIdentify(TQIVCall& call, std::uint16_t address, const std::string&,
                        cfg::tag_QIVVersion& version, bool, std::uint16_t retries) {
    link::TPhy1Packet reply;
    std::uint8_t status = 0;
    TQIVExchangeOptions o;
    o.expectedSource = address;
    o.retries = retries;
    o.toleratePreviousReply = true;
    if (ExchangeQIVCommand(call, 0x82, {}, reply, status, o) != cfg::seOK || status != 0) return false;
    const auto d = reply.Data();
    if (d.size() < 5) return false;
    version.QIV_Type = static_cast<std::uint16_t>(d[3] | d[4] << 8);
    version.Setup_Enable = true;
    return true;
}

class QIVTaskRig {
  public:
    explicit QIVTaskRig(std::uint16_t protocol, std::size_t devices = 1)
        : sim(devices),
          window(sim.guard),
          call(sim.Call(window.handle())),
          env{call, profile, SimIdentify, {}} {
        profile.QIV_Protocol = protocol;
        profile.Range_WinCount = 4;
        profile.Range_LED_OutCount = 1;
        sim.state.QIVIdlePollCount = 3;
        para.QIV_Type = sim::kSimQIVType;
        para.Address_No = 1;
    }

    // Sets parameter `index` of device 1 on the simulator.
    void SetDevice(std::uint8_t index, std::uint16_t value) {
        sim.system.WithDevices([&](auto& devices) { devices[0].params[index] = value; });
    }
    std::uint16_t Device(std::uint8_t index) {
        return sim.system.WithDevices([&](auto& devices) { return devices[0].params[index]; });
    }
    // The requests of one command (and sub-command, data byte 0, when given).
    std::vector<sim::SimQIVRequest> Sent(std::uint8_t command, int sub = -1) const {
        std::vector<sim::SimQIVRequest> out;
        for (const auto& r : sim.system.Requests()) {
            if (r.command == command && (sub < 0 || (!r.data.empty() && r.data[0] == sub))) out.push_back(r);
        }
        return out;
    }
    // The indexes of the triples a list write sent (after `skip` leading bytes).
    static std::vector<int> TripleIndexes(const std::vector<std::uint8_t>& data, std::size_t skip) {
        std::vector<int> out;
        for (std::size_t at = skip; at + 3 <= data.size(); at += 3)
            out.push_back(data[at]);
        return out;
    }
    std::vector<link::TStatusReport> Reports(std::uint8_t kind) {
        window.Drain();
        return window.OfKind(kind);
    }
    std::string LastText() {
        window.Drain();
        return window.reports.empty() ? std::string() : window.reports.back().Status.szMessagestr;
    }

    QIVSerialSimRig sim;
    QIVReportWindow window;
    tag_QIVRange profile;
    cfg::TQIV_para para;
    TQIVCall call;
    QIVTaskEnv env;
};

}  // namespace kav::vp::testing
