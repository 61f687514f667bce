#pragma once
// The common body of the sending exports: take the link at normal priority, open it, run one
// operation on the caller's thread, close the link and turn the outcome into the export's result.
#include <atomic>
#include <cstdint>

#include "config/api/export_operations.h"
#include "config/api/library_state.h"

namespace kav::api {

// Sets the export-busy flag for as long as it lives.
class ExportBusyScope {
  public:
    explicit ExportBusyScope(std::atomic<bool>& flag) : flag_(flag) { flag_ = true; }
    ~ExportBusyScope() { flag_ = false; }
    ExportBusyScope(const ExportBusyScope&) = delete;
    ExportBusyScope& operator=(const ExportBusyScope&) = delete;

  private:
    std::atomic<bool>& flag_;
};

// How a failed operation's link result becomes the export's result.
enum class FailureCodes {
    SendError,    // every failure is TUNORA_SEND_ERROR
    WithSupport,  // seNoSupport gives TUNORA_NOT_SUPPORTED, seOnlyPC TUNORA_ONLY_PC
};

// TUNORA_DONE, TUNORA_BUSY (nothing done), TUNORA_OPEN_FAILED, TUNORA_SEND_ERROR, TUNORA_NOT_SUPPORTED,
// TUNORA_ONLY_PC or TUNORA_REFUSED (the operation threw). A missing operation fails as
// TUNORA_SEND_ERROR once the link is open.
std::int32_t RunGuardedSend(LibraryState& state, const SendOperation& operation, const ExportArgs& args,
                            FailureCodes codes);

}  // namespace kav::api
