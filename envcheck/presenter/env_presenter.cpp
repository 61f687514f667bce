/*
 * Turns one set of environment readings into the rows, explanations and pages that the dialog
 * shows. RunTest calls the reader, stores the readings and builds the rows from them; the
 * explanations and pages are later made from that stored state. A button press reads the
 * environment again but updates just its own row and reading. It never changes the system: it
 * either finds the wish fulfilled or returns commands for the operator. A row's index is its
 * identity throughout, so the build order and the row constants must agree.
 */
#include "envcheck/presenter/env_presenter.h"

#include <QString>

namespace kav::envcheck {
namespace {

// Full-width punctuation of the explanations.
constexpr const char* kColon = "：";
constexpr const char* kComma = "，";

// What the guidance tells the operator to run; nothing here is ever run by the library.
constexpr const char* kInstallPacketCapture = "sudo apt-get install libpcap0.8";
// The $(...) part is shown as it stands; the operator's shell fills in the architecture.
constexpr const char* kInstallSerialModules = "sudo apt-get install linux-image-$(dpkg --print-architecture)";
constexpr const char* kLoadSerialModules = "sudo modprobe cp210x pl2303";
constexpr const char* kInstallConverters =
    "sudo apt-get install libreoffice-writer-nogui libreoffice-calc-nogui";
constexpr const char* kInstallPresentations = "sudo apt-get install libreoffice-impress";
constexpr const char* kInstallFirewall = "sudo apt-get install ufw";
constexpr const char* kEnableFirewall = "sudo ufw enable";
constexpr const char* kDisableFirewall = "sudo ufw disable";

}  // namespace

EnvironmentPresenter::EnvironmentPresenter(Reader reader, kav::common::MoCatalog catalog)
    : reader_(std::move(reader)), catalog_(std::move(catalog)) {}

bool EnvironmentPresenter::RightToLeft() const {
    // The title's script stands for the script of all the dialog's texts.
    return QString::fromStdString(Tr("environment test")).isRightToLeft();
}

// If the reader throws, the assignment does not happen and the rows of the last test stay.
void EnvironmentPresenter::RunTest() {
    readings_ = reader_();
    BuildRows();
}

// The button exists in both cases but is visible just for a missing item, so a later press can
// hide it without rebuilding the row.
ResultRow EnvironmentPresenter::InstalledRow(const char* caption, bool installed) const {
    ResultRow row{Tr(caption),
                  Tr(installed ? "already install" : "not install"),
                  installed ? CheckState::Passed : CheckState::Failed,
                  {}};
    row.button = {true, Tr("install"), !installed};
    return row;
}

// Only state 1 counts as on. Any other value, kFirewallUnknown included, shows "already close"
// with a "start" button. The row passes either way, and its button stays visible because it works
// in both directions. The caption names the action that a press asks for, which PressButton reads
// back.
ResultRow EnvironmentPresenter::FirewallRow() const {
    const bool on = readings_.firewallState == 1;
    return {Tr("firewall"),
            Tr(on ? "already start" : "already close"),
            CheckState::Passed,
            {true, Tr(on ? "close" : "start"), true}};
}

// The order of the pushes gives each row its index, and Explanation, PressButton and the dialog's
// button array rely on it. A row added or moved here needs the row constants changed as well.
void EnvironmentPresenter::BuildRows() {
    const auto& r = readings_;
    rows_.clear();
    rows_.push_back({Tr("Operating System"), r.operatingSystem, CheckState::Passed, {}});
    rows_.push_back({"CPU",
                     ProcessorText(r.processor.name, r.processor.logicalCount, r.processor.ghz),
                     ProcessorGrade(r.processor.logicalCount, r.processor.ghz),
                     {}});
    rows_.push_back({Tr("System IP"), r.localIp, CheckState::Passed, {}});
    rows_.push_back(InstalledRow("WinPcap tool", r.packetCapture));
    rows_.push_back(InstalledRow("Serial driver", r.serialDriver));
    rows_.push_back(InstalledRow("Compatibility Pack", r.documentConverter));
    rows_.push_back(InstalledRow("PPTView player", r.presentationPlayer));
    rows_.push_back(FirewallRow());
    rows_.push_back({Tr("Physical Memory"), MemoryText(r.memoryMB), MemoryGrade(r.memoryMB), {}});
    // At least one wave output counts as an installed audio driver; there is no button for this
    // row.
    const bool sound = r.waveOutputs > 0;
    rows_.push_back({Tr("audio driver"),
                     Tr(sound ? "already install" : "not install"),
                     sound ? CheckState::Passed : CheckState::Failed,
                     {}});
    // The cards are tested first, so a machine without any fails, while one that has cards but no
    // internet connection gets just a warning.
    if (r.networkCards.empty()) {
        rows_.push_back({Tr("network card"), Tr("no network card"), CheckState::Failed, {}});
    } else if (r.internetConnected) {
        rows_.push_back({Tr("network card"), Tr("regular"), CheckState::Passed, {}});
    } else {
        rows_.push_back({Tr("network card"), Tr("abnormal"), CheckState::Warning, {}});
    }
    // A missing graphics version is a warning and not a failure.
    if (r.graphicsVersion) {
        rows_.push_back({"DirectX", *r.graphicsVersion, CheckState::Passed, {}});
    } else {
        rows_.push_back({"DirectX", Tr("abnormal"), CheckState::Warning, {}});
    }
}

// Mixes the stored readings with texts already in rows_, so both must be up to date when it is
// called. The result is one string for each line of the box, with empty strings as spacing.
std::vector<std::string> EnvironmentPresenter::Explanation(int row) const {
    // Covers a click before the first test, when rows_ is still empty, and the dialog's index of
    // -1 for an item it cannot find.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    const auto& r = readings_;
    const std::string current = Tr("Current system configuration");
    const std::string standard = Tr("Standard configuration");
    const std::string minimum = Tr("Minimum configuration");
    switch (row) {
        case kRowOperatingSystem:
            return {Tr("Operating System") + r.operatingSystem};
        case kRowCpu:
            return {current + rows_[kRowCpu].value,
                    "",
                    standard + kColon + "1" + Tr("CPU number") + "：1," + Tr("CPU rate") + "：2.00GHz",
                    "         2、" + Tr("CPU number") + "：2," + Tr("CPU rate") + "：1.50GHz",
                    "",
                    minimum + Tr("monokaryon") + kComma + Tr("CPU rate") + "：1.00GHz"};
        case kRowSystemIp:
            return {Tr("System IP") + r.localIp};
        case kRowPacketCapture:
        case kRowSerialDriver:
        case kRowCompatibilityPack:
        case kRowPresentationPlayer:
        case kRowAudioDriver: {
            // Taken from the row's state and not from the readings, so PressButton has to set the
            // state before it asks for the explanation.
            const bool installed = rows_[static_cast<std::size_t>(row)].state == CheckState::Passed;
            return {rows_[static_cast<std::size_t>(row)].caption +
                    Tr(installed ? "already install" : "not install")};
        }
        case kRowFirewall:
            // Comes from the readings, unlike the installed rows above; PressButton therefore
            // stores the fresh firewall state first.
            return {Tr("firewall") + Tr(r.firewallState == 1 ? "start" : "close")};
        case kRowPhysicalMemory: {
            const std::string memory = Tr("Physical Memory");
            // Divided by 1024.0 to keep the fraction: 1536 MB becomes 1.50 GB, where a
            // whole-number division would give 1.
            return {current + kColon + memory + kColon + FormatTwoDecimals(r.memoryMB / 1024.0) + " GB", "",
                    standard + kColon + memory + "：2.00GB", "", minimum + kColon + memory + "：1.00GB"};
        }
        case kRowNetworkCard: {
            // The same order of tests as in BuildRows, so the text fits the state shown in the
            // row.
            if (r.networkCards.empty())
                return {Tr("no network card") + kComma + Tr("install") + Tr("network card")};
            if (!r.internetConnected) return {Tr("Network anomaly") + kComma + Tr("check network")};
            std::vector<std::string> lines = {Tr("NIC") + kColon};
            for (const auto& card : r.networkCards)
                lines.push_back(card.description);
            return lines;
        }
        // Rows without an explanation, such as the DirectX row, leave the box empty.
        default:
            return {};
    }
}

// Made from the stored readings on each call, without reading the system again. The captions are
// translated here, while the values are passed on as they were read.
std::vector<InfoRow> EnvironmentPresenter::SystemPage() const {
    const auto& s = readings_.system;
    return {{Tr("Time Local"), s.m_szTimeLocalized},
            {Tr("PC Name"), s.m_szMachineNameLocalized},
            {Tr("Operating System"), s.m_szOSLocalized},
            {Tr("System Languages"), s.m_szLanguagesLocalized},
            {Tr("System Manufacturer"), s.m_szSystemManufacturerEnglish},
            {Tr("System Model"), s.m_szSystemModelEnglish},
            {"BIOS", s.m_szBIOSEnglish},
            {Tr("Processor"), s.m_szProcessorEnglish},
            {Tr("Physical Memory"), s.m_szPhysicalMemoryEnglish},
            {Tr("CSD Version"), s.m_szCSDVersion},
            {Tr("PageFile Memory"), s.m_szPageFileLocalized},
            {Tr("DirectX Version"), s.m_szDirectXVersionLongEnglish},
            {Tr("DxDiag Version"), s.m_szDxDiagVersion}};
}

std::vector<InfoRow> EnvironmentPresenter::DisplayPage() const {
    const auto& d = readings_.display;
    return {{Tr("Name"), d.m_szDescription},
            {Tr("Manufacturer"), d.m_szManufacturer},
            {Tr("ChipType"), d.m_szChipType},
            {Tr("DAC Type"), d.m_szDACType},
            {Tr("Total Device Memory"), d.m_szDisplayMemoryEnglish},
            {Tr("Display Mode"), d.m_szDisplayModeEnglish},
            {Tr("Monitor"), d.m_szMonitorName},
            {Tr("Driver Name"), d.m_szDriverName},
            {Tr("Version"), d.m_szDriverVersion},
            {Tr("Date"), d.m_szDriverDateEnglish},
            {Tr("DDI Version"), d.m_szDDIVersionEnglish},
            {Tr("Driver Model"), d.m_szDriverModelEnglish},
            {Tr("DDraw Acceleration"), d.m_szDDStatusEnglish},
            {Tr("D3D Acceleration"), d.m_szD3DStatusEnglish},
            {Tr("AGP Acceleration"), d.m_szAGPStatusEnglish}};
}

// Like the other pages, but the default-device flag is turned into a translated yes or no.
std::vector<InfoRow> EnvironmentPresenter::SoundPage() const {
    const auto& a = readings_.audio;
    return {{Tr("Name"), a.m_szDescription},
            {Tr("Hardware ID"), a.m_szHardwareID},
            {Tr("Manufacturer ID"), a.m_szManufacturerID},
            {Tr("Product ID"), a.m_szProductID},
            {Tr("Type"), a.m_szType},
            {Tr("Default Device"), Tr(a.m_bDefaultSoundPlayback ? "Yes" : "No")},
            {Tr("Driver Name"), a.m_szDriverName},
            {Tr("Version"), a.m_szDriverVersion},
            {Tr("Date"), a.m_szDriverDateLocalized},
            {Tr("Provider"), a.m_szProvider}};
}

// Puts two translated lines before the commands, which stay untranslated so that they can be typed
// as shown. Two commands, as for the serial driver, give four lines.
std::vector<std::string> EnvironmentPresenter::Guidance(std::initializer_list<std::string> commands) const {
    std::vector<std::string> lines = {Tr("This program changes nothing on the system."),
                                      Tr("Run in a terminal, then press the button again:")};
    lines.insert(lines.end(), commands.begin(), commands.end());
    return lines;
}

// Checks whether the operator has meanwhile done what the button asks for. If so, the row is
// updated and its explanation returned; if not, the row keeps its value and state and the commands
// are returned. The dialog redraws the row in both cases.
std::vector<std::string> EnvironmentPresenter::PressButton(int row) {
    // The test for empty rows_ guards the index below when a press comes before the first test.
    if (row < kFirstButtonRow || row > kLastButtonRow || rows_.empty()) return {};
    // A full reading, but only the pressed row's part is copied into readings_; the other rows and
    // the pages keep matching the last test.
    const EnvironmentReadings fresh = reader_();
    auto& shown = rows_[static_cast<std::size_t>(row)];
    if (row == kRowFirewall) {
        // The wish is known only from the caption, so the translations of "start" and "close" must
        // differ. With caption "start" and state 0 the operator gets the enable command; once
        // state 1 is read at the next press, the caption becomes "close".
        const bool wantOn = shown.button.caption == Tr("start");
        const bool haveUfw = fresh.firewallState != kFirewallUnknown;
        readings_.firewallState = fresh.firewallState;
        if (wantOn && fresh.firewallState == 1) {
            shown.value = Tr("already start");
            shown.button.caption = Tr("close");
            return Explanation(row);
        }
        // Tests for 0 and not merely for "not 1", because an unknown state does not prove that the
        // firewall is off.
        if (!wantOn && fresh.firewallState == 0) {
            shown.value = Tr("already close");
            shown.button.caption = Tr("start");
            return Explanation(row);
        }
        // In the unknown state the install command comes before the command for the wish, since
        // that one needs ufw.
        if (!haveUfw) return Guidance({kInstallFirewall, wantOn ? kEnableFirewall : kDisableFirewall});
        return Guidance({wantOn ? kEnableFirewall : kDisableFirewall});
    }

    bool installed = false;
    std::vector<std::string> guidance;
    // Each case copies the fresh reading and prepares its guidance, which is dropped if the item
    // turns out to be installed.
    switch (row) {
        case kRowPacketCapture:
            installed = fresh.packetCapture;
            readings_.packetCapture = installed;
            guidance = Guidance({kInstallPacketCapture});
            break;
        case kRowSerialDriver:
            installed = fresh.serialDriver;
            readings_.serialDriver = installed;
            guidance = Guidance({kInstallSerialModules, kLoadSerialModules});
            break;
        case kRowCompatibilityPack:
            installed = fresh.documentConverter;
            readings_.documentConverter = installed;
            guidance = Guidance({kInstallConverters});
            break;
        // Stands for the presentation player: the range check and the firewall branch have already
        // taken other rows out.
        default:
            installed = fresh.presentationPlayer;
            readings_.presentationPlayer = installed;
            guidance = Guidance({kInstallPresentations});
            break;
    }
    if (!installed) {
        shown.button.visible = true;  // stays offered until the item is there
        return guidance;
    }
    // Brings the row to what InstalledRow would have built for an installed item. This must
    // precede Explanation, which reads the state.
    shown.value = Tr("already install");
    shown.state = CheckState::Passed;
    shown.button.visible = false;
    return Explanation(row);
}

}  // namespace kav::envcheck
