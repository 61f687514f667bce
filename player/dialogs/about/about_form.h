#pragma once
// The version dialog: the program's name and version, closed with OK.
#include <QDialog>
#include <string>

class QLabel;
class QPushButton;

namespace kav::dialogs {

// The text the version dialog shows: the program's name and "Version " with `version`.
std::string AboutText(const std::string& version);

class Tfrm_About : public QDialog {
  public:
    explicit Tfrm_About(QWidget* parent = nullptr);

    QLabel* lblVersion = nullptr;
    QPushButton* btnOK = nullptr;
};

}  // namespace kav::dialogs
