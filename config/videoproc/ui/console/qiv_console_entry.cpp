// The console's entry point, registered with the library's exports while the library loads.
#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/api/library_environment.h"
#include "config/api/library_state.h"
#include "config/api/window_entries.h"
#include "config/link/transport/serial_ports.h"
#include "config/model/common/network_adapters.h"
#include "config/model/screenfile/screen_list_file.h"
#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/videoproc/ui/netdialog/net_config_form.h"
#include "config/videoproc/ui/wifidialog/wifi_config_form.h"

namespace kav::vp {
namespace {

// What the console is given of the library state: the link, the worker, the device list, the
// catalog, the box and the PC's ports and adapters, listed afresh when the console asks.
TQIVConsoleEnvironment ConsoleEnvironment(api::LibraryState& s, win::Prompter& prompter) {
    const api::DeviceRoots roots = s.environment.roots;
    return TQIVConsoleEnvironment{
        *s.guard, *s.link, s.worker.get(), *s.qiv, *s.qivState, s.qivState->QIVCatalogClassList, &prompter,
        [&s, roots] {
            if (!s.comPorts) s.comPorts = std::make_unique<std::vector<std::string>>();
            *s.comPorts = link::ListUsableComPorts(false, {}, s.clock(), roots.tty, roots.dev);
            return *s.comPorts;
        },
        [&s, roots](bool wireless) {
            cfg::Ttag_adapterInfos& list = wireless ? s.wirelessAdapters : s.wiredAdapters;
            cfg::ListNetworkAdapters(list, wireless, roots.net);
            return list;
        },
        s.tx.get(),
        // "IP configuration" and "WiFi configuration" of the link pages, over the console window.
        [&s](bool wireless, bool enabled) {
            QWidget* parent = QApplication::activeModalWidget();
            return wireless ? ShowWifiConfigDialog(s, parent, s.qiv->Wifi_Ord)
                            : ShowNetConfigDialog(s, parent, s.qiv->Nic_Ord, enabled);
        },
        [&s] { s.SaveConfiguration(); },
        [&s](const std::filesystem::path& file) {
            return cfg::SaveScreenListFile(file, *s.tx, *s.qiv, *s.link, s.ScreenListEnv());
        }};
}

// Opens the console over the library's state (the console export and the send-device page).
void OpenConsole(api::LibraryState& s, std::int32_t languageId, bool txToQiv) {
    if (!s.link || !s.guard || !s.qiv || !s.tx || !s.qivState) return;
    api::NoUserPrompter silent;
    win::Prompter& prompter = s.environment.prompter ? *s.environment.prompter : silent;
    ShowQIVConsole(ConsoleEnvironment(s, prompter), languageId, txToQiv);
}

[[maybe_unused]] const bool registered =
    api::RegisterWindow([](api::WindowEntries& e) { e.showQIVConsole = OpenConsole; });

}  // namespace
}  // namespace kav::vp
