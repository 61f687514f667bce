#pragma once
// TfrmTimeFormat: the modal dialog that edits a timer's free-form format text, with the two help
// lines naming the codes #D, #h, #m and #s. Closing it in any way accepts the text.
#include <QDialog>

#include <optional>
#include <string>

class QPlainTextEdit;

namespace kav::editors::timerframe {

class TfrmTimeFormat : public QDialog {
  public:
    explicit TfrmTimeFormat(QWidget* parent = nullptr);

    // Shows `format` (when not empty) modally; the memo's text when the dialog is done.
    static std::optional<std::string> Edit(const std::string& format, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;

  public:
    // The window's close button and Escape accept as OK does.
    void reject() override;
};

}  // namespace kav::editors::timerframe
