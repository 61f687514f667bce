#pragma once
// What the scan page of a screen shows and sends, apart from its widgets: the screen's scan settings,
// the scan classes and the scans of the chosen class in the scan library for the screen's module
// type, what the chosen scan sets, its choice, "Save as scan mode" into the library, and the send of
// the scan setup to the screen's receiving cards (to their memory, or saved to flash).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/link/guard/link_messages.h"
#include "config/model/scan/scan_library.h"
#include "config/windows/screensend/screen_page_send.h"
#include "platform/win/gettext.h"
#include "platform/win/messages.h"

namespace kav::api {
struct LibraryState;
}
namespace kav::cfg {
class TScreen;
}

namespace kav::cfgwin {

using TCaptionValues = std::vector<std::pair<std::string, std::string>>;  // caption, value (translated)

// The scan classes a screen can take, in the order the page offers them; 0 stands for "Other".
inline constexpr std::uint32_t kScanClasses[] = {1, 2, 4, 8, 16, 32, 0};

struct TScanPageView {
    TCaptionValues settings;         // the screen's scan settings
    int scanClass = -1;              // the screen's class among kScanClasses
    std::vector<std::string> scans;  // the scans of the screen's class, in library order
    int selected = -1;               // the screen's scan among them
    TCaptionValues selectedSets;     // what the selected scan sets
    // Where the scans of the screen's class are read from, given when the library holds none of them:
    // the colour folder of the screen's module type and the class part of the file names
    // ("16" for 16_0.sc, 16_1.sc, ...).
    struct Source {
        std::filesystem::path folder;
        std::string classPrefix;
    };
    std::optional<Source> emptyClassSource;
};

enum class TSaveScanResult { Saved, EmptyName, NoScan };

class TScanPagePresenter {
  public:
    explicit TScanPagePresenter(api::LibraryState& state)
        : state_(state),
          send_(state, {cfg::SendType_Rxc_Scan, cfg::SendType_Scan_RamToFlash,
                        win::N_("Send scan parameters"), win::N_("Save scan parameters")}) {}

    // Fills the view for a screen (0-based); an index without a screen gives an empty view.
    TScanPageView Fill(int screenIndex);
    int Screen() const { return screen_; }
    // The screen takes the class at `position` of kScanClasses (its first scan of that class, when the
    // library holds one). False for a position out of range or without a screen.
    bool SelectClass(int position);
    // The scan at `position` of the list becomes the screen's scan, and the screen takes the module
    // settings it carries; false when there is none.
    bool SelectScan(int position);
    // What the scan at `position` of the list sets; empty when there is none.
    TCaptionValues ScanSets(int position) const;

    // The name proposed for "Save as scan mode": the name of the screen's scan.
    std::string ProposedScanName() const;
    // Stores the screen's scan with the screen's settings under `name` as a new scan of its class
    // (file and index), which becomes the screen's scan.
    TSaveScanResult SaveAsScanMode(const std::string& name);

    // Queues the scan setup of the screen with reports to `wnd`: written to the cards' memory, or
    // with `save` saved to their flash. False when nothing was queued (busy link, no screen or scan).
    bool Send(win::WindowHandle wnd, bool save);
    // The status text of a report of this page's request; nullopt for another's.
    std::optional<std::string> TakeStatus(win::LParam id) { return send_.TakeStatus(id); }

  private:
    cfg::TScreen* ScreenPtr() const;
    std::filesystem::path LibraryFolder() const;
    const cfg::ScanJson* ClassList() const;

    // UI thread only.
    api::LibraryState& state_;
    TScreenPageSend send_;
    int screen_ = -1;
};

// Whether a name typed into the "Save as scan mode" dialog can be taken: not empty after trimming.
bool ScanNameAccepted(const std::string& name);

}  // namespace kav::cfgwin
