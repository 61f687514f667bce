/*
 * Shared pieces for the dialogs: the button row, check cells, width fitting, button captions and
 * two standard messages. The builders create and size widgets but connect no signals, which is
 * left to the dialog. Texts go through the translation lookup at the time of the call.
 */
#include "player/dialogs/formkit/form_kit.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QWidget>
#include <algorithm>

#include "platform/win/gettext.h"
#include "platform/win/title_bar.h"

namespace kav::dialogs {

using kav::win::_;

// The buttons are children of `owner`, which deletes them; the returned pointers are for
// connecting. The stretch pushes both to the end of the row.
OkCancelButtons AddOkCancelRow(QWidget* owner, QBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    OkCancelButtons buttons{new QPushButton(Q(_("OK")), owner), new QPushButton(Q(_("Cancel")), owner)};
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    layout->addLayout(row);
    return buttons;
}

// Leaving out the editable flag means the cell can be ticked but not typed in. The caller owns the
// item until a table takes it.
QTableWidgetItem* NewCheckItem(bool checked) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

void FitTableToColumns(QTableWidget* table) {
    QHeaderView* columns = table->horizontalHeader();
    // A stretched last column would take its size from the view, not from its contents.
    const bool stretched = columns->stretchLastSection();
    columns->setStretchLastSection(false);
    table->resizeColumnsToContents();
    int width = table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth();
    // A column counts with the larger of its size and its caption's: 40 and 70 add 70.
    for (int column = 0; column < table->columnCount(); ++column)
        width += std::max(columns->sectionSize(column), columns->sectionSizeHint(column));
    // Puts back the caller's setting, so the last column fills any extra width again.
    columns->setStretchLastSection(stretched);
    table->setMinimumWidth(width);
}

void KeepTitleInView(QWidget* dialog, int least) {
    dialog->setMinimumWidth(std::max(least, win::TitleBarWidth(*dialog)));
}

std::string PromptButtonCaption(win::PromptResult answer) {
    switch (answer) {
        case win::PromptResult::Ok:
            return _("OK");
        case win::PromptResult::Cancel:
            return _("Cancel");
        case win::PromptResult::Abort:
            return _("Abort");
        case win::PromptResult::Retry:
            return _("Retry");
        case win::PromptResult::Ignore:
            return _("Ignore");
        case win::PromptResult::Yes:
            return _("Yes");
        case win::PromptResult::No:
            return _("No");
    }
    // Reached for a value outside the cases above; the caption is then empty.
    return {};
}

// `fault` is shown as it is, so it must already be translated, as the texts from
// CheckPowerSchedule are.
void ShowEntryFault(win::Prompter& prompter, const std::string& fault) {
    prompter.Ask({fault, _("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Warning});
}

void ShowSaveFailure(win::Prompter& prompter, const std::exception& error) {
    // The lead-in is translated; the text of the exception is appended unchanged.
    prompter.Ask({_("The settings could not be saved: ") + error.what(), _("Prompt"), win::PromptButtons::Ok,
                  win::PromptIcon::Error});
}

}  // namespace kav::dialogs
