/*
 * Gathers what the library takes from its process into one LibraryEnvironment. CreateLibraryState
 * keeps the result for the library's lifetime, so the variable and the kind of host application
 * are looked at once, when DefaultEnvironment runs.
 */
#include "config/api/library_environment.h"

#include <QApplication>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "platform/win/program_folder.h"
#include "platform/win/qt_prompter.h"

namespace kav::api {

DeviceRoots DeviceRootsFromEnvironment() {
    DeviceRoots roots;
    const char* tree = std::getenv("KAVRINOVA_DEVICE_TREE");
    // An empty value counts as unset: used as a root, it would give the relative folders "sys",
    // "dev" and "net".
    if (tree == nullptr || *tree == '\0') return roots;
    const std::filesystem::path root(tree);
    roots.tty = root / "sys";
    roots.dev = root / "dev";
    roots.net = root / "net";
    return roots;
}

win::PromptResult NoUserPrompter::Ask(const win::PromptRequest& request) {
    spdlog::warn("no user to answer \"{}\": taken as declined", request.text);
    return win::DefaultAnswer(request.buttons);
}

LibraryEnvironment DefaultEnvironment() {
    LibraryEnvironment environment;
    environment.clock = &win::SystemClock();
    // The cast also gives null when the host has no application object or one without widgets,
    // which cannot show message boxes.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        environment.prompter = std::make_shared<win::QtPrompter>();
    } else {
        environment.prompter = std::make_shared<NoUserPrompter>();
    }
    environment.programFolder = win::ProgramFolder();
    environment.roots = DeviceRootsFromEnvironment();
    environment.operations = BuiltExportOperations();
    return environment;
}

}  // namespace kav::api
