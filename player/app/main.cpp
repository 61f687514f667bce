// The main program.
#include "player/app/program_entry.h"
#include "player/mainwindow/main/create_main_window.h"

// Passing the factory lets the start-up run without naming the concrete window.
int main(int argc, char** argv) {
    return kav::app::RunKavrinova(argc, argv, kav::mainwindow::CreateMainWindow);
}
