// The screen-capture sender: a tray program whose frame window chooses the desktop rectangle that is
// sent to a gigabit sending card.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

#include "capture-sender/core/catalogues.h"
#include "capture-sender/core/instance_lock.h"
#include "capture-sender/core/languages.h"
#include "capture-sender/widgets/frame_window.h"
#include "common/pcap/pcap_api.h"
#include "platform/win/program_folder.h"

namespace {

// Termination signals arrive here and leave through the event loop, where they end the program as
// "Exit" does.
int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

void InstallTerminationHandler(kav::fencel::FrameWindow& window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        window.presenter().EndOnSignal();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // The language comes from the settings file; while it is "Automatic" (as on first use) the language
    // id the player passes as the first argument decides, else the system's locale.
    QApplication app(argc, argv);
    if (const auto refusal = kav::win::ProgramFolderRefusal()) {
        std::fprintf(stderr, "fencel: %s\n", refusal->c_str());
        return 1;
    }
    const std::filesystem::path programFolder = kav::win::ProgramFolder();
    kav::fencel::InstanceLock instance(programFolder);
    if (!instance.Acquire()) return 0;

    kav::fencel::InitCatalogues(kav::win::ExecutablePath().parent_path() / "locale");
    kav::common::LoadWinPcap();
    QApplication::setQuitOnLastWindowClosed(false);

    kav::fencel::FrameServices services;
    services.settingsFile = programFolder / kav::fencel::kSettingsFileName;
    services.listAdapters = [] { return kav::fencel::ListWiredAdapters(kav::fencel::ListNetAdapters()); };
    services.devices = kav::fencel::SystemCaptureDevices();
    services.selectCatalogue = kav::fencel::SelectCatalogue;
    services.systemLocale = std::string(kav::fencel::SystemLocaleName());
    if (argc > 1) services.callerLanguageId = kav::fencel::LanguageIdOfArgument(argv[1]);

    kav::fencel::FrameWindow window(std::move(services));
    InstallTerminationHandler(window);
    window.presenter().FormShow();
    window.ShowTrayIcon();
    window.show();
    return QApplication::exec();
}
