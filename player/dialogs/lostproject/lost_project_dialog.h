#pragma once
// The missing-files dialog ("Project File Manager") shown before a project whose media files are gone
// is opened: one tab per screen listing the program, the area and the path of every missing file, and
// the choice to open the project without them, open it as it is, or not open it.
#include <QDialog>
#include <QStringList>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace kav::dialogs {

// Results of the dialog.
inline constexpr int kDeleteOpen = 3;
inline constexpr int kDirectOpen = 4;
inline constexpr int kCancelOpen = 5;

class TFramLostPJ : public QDialog {
  public:
    explicit TFramLostPJ(QWidget* parent = nullptr);

    // The project path, the number of screens, and per screen its lines "program | area | path".
    QString projet;
    int showmcount = 0;
    std::vector<QStringList> showmslist;

    // Builds the tabs from the fields above; ShowModal does it before showing.
    void Fill();
    // Shows the dialog modally; returns kDeleteOpen, kDirectOpen or kCancelOpen (also when closed).
    int ShowModal();

    QTabWidget* tabs() const { return tabs_; }
    // The list of screen `index`, or nullptr.
    QTreeWidget* list(int index) const;
    QPushButton* deleteOpenButton() const { return deleteOpen_; }
    QPushButton* directOpenButton() const { return directOpen_; }
    QPushButton* cancelButton() const { return cancel_; }
    // What the list shows and what the buttons do.
    QLabel* note() const { return note_; }

    // Closing the window or Escape answers kCancelOpen.
    void reject() override;

  private:
    QTabWidget* tabs_;
    QPushButton* deleteOpen_;
    QPushButton* directOpen_;
    QPushButton* cancel_;
    QLabel* path_;
    QLabel* note_;
};

// Shows the dialog for `projet` with one list per screen, placed centred over `parent` and 10 pixels
// below its top; returns its result.
int ShowLostProjectFiles(QWidget* parent, const std::filesystem::path& projet,
                         std::span<const std::vector<std::string>> showmslist);

}  // namespace kav::dialogs
