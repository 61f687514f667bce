/*
 * Builds the power schedule dialog from the stored settings and writes the entries back on OK. The
 * constructor fills the controls from ReadPowerSchedule, Current turns them back into a
 * PowerSchedule, and btnOKClick checks that value, applies it and closes the dialog when both
 * steps succeed. Settings and prompter are held by reference, so both must outlive the dialog.
 */
#include "player/dialogs/adjustpower/adjust_power_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::dialogs {

using kav::win::_;

Tfrm_Adjustpower::Tfrm_Adjustpower(foundation::KavrinovaSettings& settings, std::filesystem::path file,
                                   win::Prompter& prompter, QWidget* parent)
    : QDialog(parent), settings_(settings), file_(std::move(file)), prompter_(prompter) {
    setObjectName("frm_Adjustpower");
    setWindowTitle(Q(_("Screen timing Power")));
    setModal(true);
    const PowerSchedule p = ReadPowerSchedule(settings_);

    auto* layout = new QVBoxLayout(this);
    cbMode = new QComboBox(this);
    // The order of the items is fixed: Current takes the index as the mode, so "Timed" must stay
    // at index 1. A stored mode other than 1 is shown as item 0.
    cbMode->addItems({Q(_("Manual")), Q(_("Timed"))});
    cbMode->setCurrentIndex(p.mode == 1 ? 1 : 0);
    // Named as in the brightness dialog: a bare "Manual" box did not say what it chooses.
    auto* modeRow = new QFormLayout;
    modeRow->addRow(Q(_("Mode")), cbMode);
    layout->addLayout(modeRow);

    // One table row for each schedule entry, so a row number is also the index into p.entries,
    // here and in Current.
    tblTimes = new QTableWidget(static_cast<int>(p.entries.size()), kColumnCount, this);
    tblTimes->setHorizontalHeaderLabels({Q(_("Use")), Q(_("Power on")), Q(_("Power off"))});
    tblTimes->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < tblTimes->rowCount(); ++row) {
        const PowerSlot& slot = p.entries[static_cast<size_t>(row)];
        // Each of the three cells needs an item, because Current uses the result of item() without
        // a null test.
        tblTimes->setItem(row, kUse, NewCheckItem(slot.check));
        tblTimes->setItem(row, kOn, new QTableWidgetItem(Q(slot.start)));
        tblTimes->setItem(row, kOff, new QTableWidgetItem(Q(slot.end)));
    }
    // Comes after the captions and cells are filled in, since the width is measured from them.
    FitTableToColumns(tblTimes);
    layout->addWidget(tblTimes);

    auto* form = new QFormLayout;
    chkDate = new QCheckBox(Q(_("Only between these days")), this);
    chkDate->setChecked(p.dateCheck);
    edtDateStart = new QLineEdit(Q(p.dateStart), this);
    edtDateEnd = new QLineEdit(Q(p.dateEnd), this);
    form->addRow(chkDate);
    form->addRow(Q(_("First day")), edtDateStart);
    form->addRow(Q(_("Last day")), edtDateEnd);
    layout->addLayout(form);

    chkWeek = new QCheckBox(Q(_("Only on these weekdays")), this);
    chkWeek->setChecked(p.weekCheck);
    layout->addWidget(chkWeek);
    auto* days = new QHBoxLayout;
    // Monday first, the order of PowerSchedule::week; the index d links the caption, the box and
    // the stored flag.
    const char* names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (size_t d = 0; d < chkDays.size(); ++d) {
        chkDays[d] = new QCheckBox(Q(_(names[d])), this);
        chkDays[d]->setChecked(p.week[d]);
        days->addWidget(chkDays[d]);
    }
    layout->addLayout(days);

    const OkCancelButtons buttons = AddOkCancelRow(this, layout);
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    // OK goes to btnOKClick and not straight to accept, so that a fault can keep the dialog open.
    connect(btnOK, &QPushButton::clicked, this, &Tfrm_Adjustpower::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives the entries as typed, without outer blanks and without checking them: " 0700 " becomes
// "0700", while "7" stays "7" for CheckPowerSchedule to refuse.
PowerSchedule Tfrm_Adjustpower::Current() const {
    PowerSchedule p;
    p.mode = cbMode->currentIndex();
    for (int row = 0; row < tblTimes->rowCount(); ++row) {
        PowerSlot& slot = p.entries[static_cast<size_t>(row)];
        slot.check = tblTimes->item(row, kUse)->checkState() == Qt::Checked;
        slot.start = tblTimes->item(row, kOn)->text().trimmed().toStdString();
        slot.end = tblTimes->item(row, kOff)->text().trimmed().toStdString();
    }
    // Dates and weekdays are read even when their boxes are off, so switching a limit off does not
    // lose what was entered for it.
    p.dateCheck = chkDate->isChecked();
    p.dateStart = edtDateStart->text().trimmed().toStdString();
    p.dateEnd = edtDateEnd->text().trimmed().toStdString();
    p.weekCheck = chkWeek->isChecked();
    for (size_t d = 0; d < chkDays.size(); ++d)
        p.week[d] = chkDays[d]->isChecked();
    return p;
}

void Tfrm_Adjustpower::btnOKClick() {
    const PowerSchedule p = Current();
    if (const auto fault = CheckPowerSchedule(p)) {
        ShowEntryFault(prompter_, *fault);
        return;
    }
    // An exception must not leave a slot called by Qt's event loop. It is reported here, and the
    // dialog stays open with the entries for another try.
    try {
        ApplyPowerSchedule(p, settings_, file_);
    } catch (const std::exception& error) {
        ShowSaveFailure(prompter_, error);
        return;
    }
    accept();
}

}  // namespace kav::dialogs
