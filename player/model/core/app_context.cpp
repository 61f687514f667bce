/*
 * Answers which context the model uses: the installed one, or a shared default on the program
 * folder when the pointer is null.
 */
#include "player/model/core/app_context.h"

#include <atomic>

#include "platform/win/program_folder.h"

namespace kav::model {
namespace {

std::atomic<AppContext*> installed{nullptr};

}  // namespace

std::filesystem::path ProgramFolderContext::CacheFolderPath() const {
    return kav::win::WorkFolder("caches");
}

std::filesystem::path ProgramFolderContext::ProjectFolderPath() const {
    return kav::win::WorkFolder("Project");
}

std::filesystem::path ProgramFolderContext::TempFolderPath() const {
    return kav::win::WorkFolder("temp");
}

AppContext& CurrentAppContext() {
    // Built on the first call and kept from then on, so the returned reference stays valid.
    static ProgramFolderContext fallback;
    AppContext* context = installed.load();
    return context ? *context : fallback;
}

void InstallAppContext(AppContext* context) {
    installed.store(context);
}

}  // namespace kav::model
