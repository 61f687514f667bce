#pragma once
// The split-screen dialog ("Splitter Screen"): edits how one LED screen's picture is cut into areas,
// each shown at its own desktop rectangle while the screen plays. It works on a copy of the screen's
// entry of the split table; OK checks the areas, saves the table to the splitter file and only then
// updates the table. Cancel, Escape and the close box change nothing.
#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/win/prompt.h"
#include "player/dialogs/splitscreen/split_area_row.h"
#include "player/foundation/settings/splitter_file.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kav::dialogs {

class TfrmSplitterScreen : public QDialog {
  public:
    // Columns of the area list: source x, y, width, height, then destination x, y, width, height.
    static constexpr int kColumnCount = 8;

    TfrmSplitterScreen(std::vector<foundation::TScreenSplitShow>& table, std::filesystem::path file,
                       win::Prompter& prompter, QWidget* parent = nullptr);

    // The screen whose entry the dialog edits; set it before Fill or ShowModal.
    int32_t fsel_screenid = 0;

    // Loads the widgets from the entry of `fsel_screenid` (an empty, unsaveable form when there is none).
    void Fill();
    // Fill, then shows the dialog modally; QDialog::Accepted once the settings were saved.
    int ShowModal();

    // The areas as the list holds them now; nothing when a cell holds no whole number (`error` then
    // names it).
    std::optional<std::vector<SplitAreaRow>> CurrentRows(QString* error = nullptr) const;
    // Fills row `row` of the area list.
    void SetRow(int row, const SplitAreaRow& values);

    void btnAddClick();
    void btnDeleteClick();
    // Checks the areas and saves; on a fault it names the bad row and the dialog stays open.
    void btnOKClick();

    QLabel* lblScreenSize = nullptr;
    QCheckBox* chkSplitActive = nullptr;
    QSpinBox* spnSplitMode = nullptr;
    QTableWidget* tblAreas = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

  private:
    bool HasEntry() const;

    std::vector<foundation::TScreenSplitShow>& table_;
    std::filesystem::path file_;
    win::Prompter& prompter_;
    foundation::TScreenSplitShow entry_;  // the copy being edited
};

// The main window's answer to the split-screen request of a play window: shows the dialog for screen
// `fsel_screenid` modally. An index outside the table shows nothing. Returns true when the operator
// pressed OK and `table` and `file` now hold the new settings.
bool RunSplitterScreenDialog(QWidget* parent, int32_t fsel_screenid,
                             std::vector<foundation::TScreenSplitShow>& table,
                             const std::filesystem::path& file, win::Prompter& prompter);

}  // namespace kav::dialogs
