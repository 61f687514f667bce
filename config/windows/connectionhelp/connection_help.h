#pragma once
// The "Operation guide" of the receiving-card connection editor: a fixed table of the editor's mouse
// and keyboard operations, translated anew every time it is shown.
#include <string>
#include <vector>

#include <QDialog>

class QTableWidget;

namespace kav::cfgwin {

struct THelpRow {
    std::string operation;
    std::string description;
    bool spansBoth = false;  // the operation text covers both columns
};

// The seven rows (the heading first), each piece translated on its own and joined.
std::vector<THelpRow> ConnectionHelpRows();

class Tfm_Connection_Hep : public QDialog {
  public:
    explicit Tfm_Connection_Hep(QWidget* parent = nullptr);

    // The table (UI thread).
    QTableWidget* advgrd_Help = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void TranslateForm();
    void FillHelpGrid();
};

// The editor's help button: the guide with the window's icon, shown modally.
void ShowConnectionHelp(QWidget* parent);

}  // namespace kav::cfgwin
