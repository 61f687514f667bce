#pragma once
// TfrmCustomSql: the modal "Custom sql" dialog with the entry's name, its query and OK, Cancel and
// Delete. The logic is CustomSql's.
#include <QDialog>

#include "platform/win/prompt.h"
#include "player/editors/database/table/custom_sql.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kav::editors::database {

class TfrmCustomSql : public QDialog {
  public:
    TfrmCustomSql(kav::win::Prompter& prompter, QWidget* parent = nullptr,
                  kav::model::TableConnectionLimits limits = {});

    CustomSql& dialog() { return dialog_; }

    // --- Controls, owned by the form (UI thread)
    QLineEdit* Edit1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    // --- UI thread only
    kav::win::Prompter& prompter_;
    CustomSql dialog_;
};

}  // namespace kav::editors::database
