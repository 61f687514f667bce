#include "player/app/startup_services.h"

#include <QApplication>
#include <QStyle>

#include "common/pcap/pcap_api.h"
#include "platform/win/clock.h"
#include "platform/win/gettext.h"
#include "platform/win/program_folder.h"
#include "player/app/process_setup.h"
#include "player/foundation/displays/display_list.h"
#include "player/foundation/displays/processes.h"
#include "player/foundation/displays/x11_desktop.h"
#include "player/foundation/logging/configure_logging.h"
#include "player/foundation/settings/display_caps.h"
#include "player/foundation/settings/settings_store.h"
#include "player/foundation/shared/scroll_bar_metrics.h"
#include "player/foundation/shared/version_text.h"

namespace kav::app {
namespace {

// The translation domain and its catalogs (<program folder>/locale/<lang>/LC_MESSAGES/kavrinova.mo).
constexpr const char* kTextDomain = "kavrinova";

}  // namespace

StartupServices DefaultStartupServices() {
    StartupServices s;
    s.clock = &win::SystemClock();
    // The program-wide store, which the play controllers read as well; it lives as long as the process.
    s.settingsStore = [] {
        return std::shared_ptr<foundation::KavrinovaSettings>(&foundation::GlobalSettings(),
                                                              [](foundation::KavrinovaSettings*) {});
    };
    s.log.configure = [] { foundation::ConfigureLogging(); };
    s.log.info = [](const std::string& text) { foundation::ProgramLogger()->info(text); };
    s.system.raisePriority = RaiseProcessPriority;
    s.log.osVersionText = OsVersionText;
    s.log.exeVersionText = foundation::GetExeVersionText;
    s.ui.readDisplayCaps = [](foundation::KavrinovaSettings& settings) {
        foundation::ReadDisplayCaps(settings);
    };
    s.ui.readScrollBarMetrics = [] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
        const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        foundation::ReadScrollBarMetrics(extent, extent);
    };
    s.ui.selectLanguage = [](std::string_view code) {
        win::InitTranslations(kTextDomain, win::CatalogFolder());
        win::SetTranslationLanguage(code);
    };
    s.ui.setApplicationTitle = [](const std::string& title) {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
            QGuiApplication::setApplicationDisplayName(QString::fromStdString(title));
    };
    s.system.endConflictingProcesses = [] {
        foundation::EndConflictingProcesses(foundation::kDefaultConflictingProcesses);
    };
    // The drawing device is our own and the media libraries are linked in: nothing to copy or restore.
    s.system.ensureD3DX9Library = [] {};
    s.system.extractMediaLibraries = [] {};
    // USB serial adapters are found through sysfs, which needs no binding.
    s.system.bindSetupApi = [] {};
    s.system.loadPacketCapture = [] { return common::LoadWinPcap(); };
    s.system.enumActiveDisplays = [] { return static_cast<int32_t>(foundation::EnumActiveDisplays()); };
    s.system.disableScreenSaver = foundation::DisableScreenSaver;
    return s;
}

}  // namespace kav::app
