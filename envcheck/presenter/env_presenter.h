#pragma once
// The environment dialog without its widgets: the twelve result rows with their states and row
// buttons, the explanation of a row, the three information pages and the row buttons' actions.
//
// Threads: used on the dialog's (user) thread only.
#include <functional>
#include <string>
#include <vector>

#include "common/translations/mo_catalog.h"
#include "envcheck/probe/grading.h"
#include "envcheck/probe/readings.h"

namespace kav::envcheck {

// Rows of the result list.
enum EnvRow : int {
    kRowOperatingSystem = 0,
    kRowCpu = 1,
    kRowSystemIp = 2,
    kRowPacketCapture = 3,
    kRowSerialDriver = 4,
    kRowCompatibilityPack = 5,
    kRowPresentationPlayer = 6,
    kRowFirewall = 7,
    kRowPhysicalMemory = 8,
    kRowAudioDriver = 9,
    kRowNetworkCard = 10,
    kRowGraphics = 11,
    kEnvRowCount = 12,
};
// Rows that carry a button: packet capture to firewall.
inline constexpr int kFirstButtonRow = kRowPacketCapture;
inline constexpr int kLastButtonRow = kRowFirewall;

struct RowButton {
    bool exists = false;
    std::string caption;
    bool visible = false;
};

struct ResultRow {
    std::string caption;
    std::string value;
    CheckState state = CheckState::Passed;
    RowButton button;
};

struct InfoRow {
    std::string caption;
    std::string value;
};

class EnvironmentPresenter {
  public:
    using Reader = std::function<EnvironmentReadings()>;

    EnvironmentPresenter(Reader reader, kav::common::MoCatalog catalog);

    // A catalog text in the dialog's language.
    std::string Tr(const char* text) const { return catalog_.Translate(text); }
    // Whether the dialog reads right to left: only when its texts are in a right-to-left script. A
    // language without translations shows the English texts, which stay left to right even inside a
    // host that mirrors its own windows.
    bool RightToLeft() const;

    // Runs the checks and fills the rows and pages; the text box then holds the hint line.
    void RunTest();
    bool HasResults() const { return !rows_.empty(); }

    const std::vector<ResultRow>& Rows() const { return rows_; }
    // The text box's content after a test.
    std::vector<std::string> Hint() const { return {Tr("click one line show dital!")}; }
    // The explanation of a row, one text per line; empty for a row without one (or out of range).
    std::vector<std::string> Explanation(int row) const;

    std::vector<InfoRow> SystemPage() const;
    std::vector<InfoRow> DisplayPage() const;
    std::vector<InfoRow> SoundPage() const;

    // The button of `row` was pressed. Nothing is installed and the firewall is not switched: the
    // check is read again and the row updated; while the item is still missing (or the firewall not
    // yet switched) the answer is the guidance naming the Debian packages or the command to run, else
    // the row's explanation.
    std::vector<std::string> PressButton(int row);

  private:
    ResultRow InstalledRow(const char* caption, bool installed) const;
    ResultRow FirewallRow() const;
    std::vector<std::string> Guidance(std::initializer_list<std::string> commands) const;
    void BuildRows();

    Reader reader_;
    kav::common::MoCatalog catalog_;
    EnvironmentReadings readings_;
    std::vector<ResultRow> rows_;
};

}  // namespace kav::envcheck
