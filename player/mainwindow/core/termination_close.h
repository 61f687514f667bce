#pragma once
// A main window that a termination signal (SIGTERM, SIGINT) can close: play stops, nothing is asked
// and nothing is saved that the operator did not save. The program entry ends the process after it.
namespace kav::mainwindow {

class TerminationClose {
  public:
    virtual ~TerminationClose() = default;
    virtual void CloseForTermination() = 0;
};

}  // namespace kav::mainwindow
