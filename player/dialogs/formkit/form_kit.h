#pragma once
// Small pieces the dialogs' forms share: text conversion, the OK/Cancel row, check-box cells and the
// prompts for a rejected entry or a failed save.
#include <QString>
#include <exception>
#include <string>

#include "platform/win/prompt.h"

class QBoxLayout;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

namespace kav::dialogs {

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

struct OkCancelButtons {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// Adds a right-aligned OK and Cancel row to `layout`; the buttons belong to `owner`.
OkCancelButtons AddOkCancelRow(QWidget* owner, QBoxLayout* layout);

// A table cell that holds only a check box.
QTableWidgetItem* NewCheckItem(bool checked);

// Widens `table` to show every column whole, headers included (a translated header is often longer
// than the cells), so that a short table opens without a horizontal scroll bar.
void FitTableToColumns(QTableWidget* table);

// Widens a small dialog so that its title, which the window manager shows beside the window buttons,
// is not cut: the title's width plus room for those buttons, at least `least` pixels.
void KeepTitleInView(QWidget* dialog, int least);

// The caption of a message box button that gives `answer`, in the language shown (for QtPrompter).
std::string PromptButtonCaption(win::PromptResult answer);

// Names the fault of an entry the operator has to correct.
void ShowEntryFault(win::Prompter& prompter, const std::string& fault);
// Says that the settings could not be saved, and why.
void ShowSaveFailure(win::Prompter& prompter, const std::exception& error);

}  // namespace kav::dialogs
