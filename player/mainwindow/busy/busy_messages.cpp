/*
 * Maps the opcode of a busy message to the stored callback and calls it directly, so the deferred
 * operation has ended when the message is answered.
 */
#include "player/mainwindow/busy/busy_messages.h"

namespace kav::mainwindow {

kav::win::LResult HandleBusyVisible(const BusyContinuations& continuations, kav::win::WParam wParam,
                                    kav::win::LParam lParam) {
    // Calling an empty std::function would throw std::bad_function_call, hence the test.
    auto run = [](const std::function<void()>& f) {
        if (f) f();
    };
    switch (wParam) {
        case 1:
            run(continuations.PasteCopiedProgram);
            break;
        case 2:
            run(continuations.SoftwarePowerOn);
            break;
        case 3:
            run(continuations.ShowProgramPreview);
            break;
        case 4:
            run(continuations.PreparePagePacks);
            break;
        case 5:
            // Exactly 1 locks; 0 and 2 alike unlock.
            if (continuations.lockscreen) continuations.lockscreen(lParam == 1);
            break;
        case 6:
            run(continuations.loadinitfile);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace kav::mainwindow
