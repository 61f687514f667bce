#pragma once
// The communication worker: one owned thread that runs one queued request at a time. A window asks for
// the link, sets the link's SendType and hands the request over with SendCommand; the worker takes the
// link, opens it, runs the operation registered for the kind, closes the link and reports to the
// window (message 1124, and 1125 after a smart-scan step).
//
// There is one pending request: a SendCommand made before the worker took the previous one replaces
// it, and one made while a request runs is taken when that request ends.
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>

#include "config/link/guard/link_guard.h"
#include "config/link/worker/dispatch_table.h"
#include "config/link/worker/worker_request.h"
#include "platform/win/clock.h"

namespace kav::link {

// What the worker asks of the video-processor console around a request (on the host's thread: the
// console's enabler marshals the call there).
enum class ConsoleEnable {
    EnableAll,  // after a request
    Disable,    // at the start of every video-processor request
    AfterFailedLink,
    SetupRefused,
};
using ConsoleEnabler = std::function<void(ConsoleEnable)>;

class TCommunicateThread {
  public:
    TCommunicateThread(TLinkGuard& guard, TCommunication& link);
    // Stops the thread and waits for it (the request under way ends first).
    ~TCommunicateThread();
    TCommunicateThread(const TCommunicateThread&) = delete;
    TCommunicateThread& operator=(const TCommunicateThread&) = delete;

    // Ends the thread and waits for it.
    void TerminateThread();

    // Operations of the request kinds; a kind without one runs nothing and ends with seBusy.
    void RegisterOperation(cfg::TSendType kind, TWorkerOperation operation);
    void SetConsoleEnabler(ConsoleEnabler enabler);

    // Queues a request: the link (whose SendType names the kind), the step text, the window, and the
    // request's data (one of the request structs of worker_request.h, or none).
    void SendCommand(TCommunication& link, const std::string& message, win::WindowHandle hdl,
                     TRequestArgs args = {});

    // True while a request that holds its window runs, and while a video-processor request runs.
    bool WorkerHoldRequest() const { return workerHoldRequest_; }
    bool WorkerQIVRequest() const { return workerQIVRequest_; }
    // Requests finished since the start (for waiting in tests and tools).
    uint64_t FinishedCount() const { return finished_; }

  private:
    void Execute(std::stop_token stop);
    void RunRequest(TCommunication& link, const TWorkerRequest& request);
    cfg::TSendResult Dispatch(TCommunication& link, const TWorkerRequest& request, const DispatchEntry& entry,
                              TPhy1Packet& packet);
    void OpenFailed(TCommunication& link);
    void Console(ConsoleEnable state);

    TLinkGuard& guard_;
    TCommunication* pendingLink_;
    mutable std::mutex mutex_;
    TWorkerRequest pending_;
    std::map<cfg::TSendType, TWorkerOperation> operations_;
    ConsoleEnabler consoleEnabler_;
    win::Event commandEvent_;
    cfg::tag_SendStatus status_;
    std::atomic<bool> workerHoldRequest_ = false;
    std::atomic<bool> workerQIVRequest_ = false;
    std::atomic<uint64_t> finished_ = 0;
    std::jthread thread_;
};

}  // namespace kav::link
