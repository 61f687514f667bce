#pragma once
// Writing one parameter of one video processor: the console's single-value changes (a picture value,
// a window's rotation or opening, the audio switch, loading, saving or clearing a user mode, a factory
// reset). The value already set is refused; a few parameters have rules and questions of their own.
#include <cstdint>
#include <string>

#include "config/link/videoproc/tasks/screenwrite/qiv_task_support.h"

namespace kav::vp {

// How the task handles a parameter index.
struct QIVRegisterHandling {
    bool compare = false;       // read the present value and refuse an equal one
    bool dependencies = false;  // generation-0 rules between image 2, the overlay and the crop
    bool readOne = false;       // finish wait and read this parameter back
    bool readBlock = false;     // finish wait and read the whole block back
    bool report = false;        // data report 12 at the end

    bool operator==(const QIVRegisterHandling&) const = default;
};
QIVRegisterHandling QIVHandlingOf(std::uint16_t generation, std::uint8_t index);

// The request: device n and its expected model, the parameter index and value, and the sign whose
// meaning depends on the parameter (window type words: 1 rotation, 8 or 11 a bit; user mode: 0 load,
// 1 save, 2 clear; generation-0 sources: 0 image 1, 1 image 2). True also when the value is refused
// or the user cancels.
struct QIVWriteComPara {
    std::uint8_t device = 1;
    std::uint16_t type = 0;
    std::uint8_t index = 0;
    std::uint16_t value = 0;
    std::uint16_t sign = 0;
};
bool RunQIVWriteComParaTask(QIVTaskEnv& env, const std::string& messageStr, const QIVWriteComPara& request);

// The task for a worker request (TQIVItemRequest: device, type, index, value and sign); a request
// without its item fails with nothing sent.
bool RunQIVWriteComParaRequest(QIVTaskEnv& env, const link::TWorkerRequest& request);

}  // namespace kav::vp
