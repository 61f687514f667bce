/*
 * Lets the user edit a copy of the brightness schedule held in the widgets. The constructor fills
 * them from the settings, Current reads them back into a new schedule, and btnOKClick checks that
 * schedule before applying it. The settings, untouched until then, and the prompter are held by
 * reference, so both must outlive the dialog.
 */
#include "player/dialogs/adjustlight/adjust_light_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/adjustlight/level_spin_box.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::dialogs {

using kav::win::_;

Tfrm_AdjustLight::Tfrm_AdjustLight(foundation::KavrinovaSettings& settings, std::filesystem::path file,
                                   win::Prompter& prompter, QWidget* parent)
    : QDialog(parent), settings_(settings), file_(std::move(file)), prompter_(prompter) {
    setObjectName("frm_AdjustLight");
    setWindowTitle(Q(_("Screen Brightness")));
    KeepTitleInView(this, 0);
    setModal(true);
    const LightSchedule schedule = ReadLightSchedule(settings_);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbMode = new QComboBox(this);
    cbMode->addItems({Q(_("Manual")), Q(_("Timed"))});
    // Any stored mode other than 1 shows as the first entry, so OK then hands on 0 in its place.
    cbMode->setCurrentIndex(schedule.mode == 1 ? 1 : 0);
    spnManual = new TLevelSpinBox(this);
    // The range comes before the value because a spin box starts at 0 to 99 and clamps what it is
    // given.
    spnManual->setRange(0, kMaxLightLevel);
    spnManual->setValue(schedule.manual);
    form->addRow(Q(_("Mode")), cbMode);
    form->addRow(Q(_("Brightness")), spnManual);
    layout->addLayout(form);

    tblTimes = new QTableWidget(static_cast<int>(schedule.entries.size()), kColumnCount, this);
    tblTimes->setHorizontalHeaderLabels({Q(_("Use")), Q(_("Time")), Q(_("Brightness"))});
    tblTimes->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < tblTimes->rowCount(); ++row) {
        const LightSlot& slot = schedule.entries[static_cast<size_t>(row)];
        tblTimes->setItem(row, kUse, NewCheckItem(slot.check));
        tblTimes->setItem(row, kTime, new QTableWidgetItem(Q(slot.time)));
        tblTimes->setItem(row, kLevel, new QTableWidgetItem(QString::number(slot.value)));
    }
    FitTableToColumns(tblTimes);
    layout->addWidget(tblTimes);

    const OkCancelButtons buttons = AddOkCancelRow(this, layout);
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    stbStatus = new QStatusBar(this);
    layout->addWidget(stbStatus);
    connect(btnOK, &QPushButton::clicked, this, &Tfrm_AdjustLight::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

LightSchedule Tfrm_AdjustLight::Current() const {
    LightSchedule schedule;
    schedule.mode = cbMode->currentIndex();
    schedule.manual = spnManual->TypedValue();
    for (int row = 0; row < tblTimes->rowCount(); ++row) {
        // The rows were created from entries.size() and none are added later, so row number and
        // slot index match.
        LightSlot& slot = schedule.entries[static_cast<size_t>(row)];
        slot.check = tblTimes->item(row, kUse)->checkState() == Qt::Checked;
        slot.time = tblTimes->item(row, kTime)->text().trimmed().toStdString();
        bool ok = false;
        slot.value = tblTimes->item(row, kLevel)->text().trimmed().toInt(&ok);
        // A failed toInt gives 0, which could pass for a real level, so text such as "abc" becomes
        // -1.
        if (!ok) slot.value = -1;  // named by the check
    }
    return schedule;
}

void Tfrm_AdjustLight::btnOKClick() {
    const LightSchedule schedule = Current();
    if (const auto fault = CheckLightSchedule(schedule)) {
        ShowEntryFault(prompter_, *fault);
        // The two differ when the box holds text outside its range, as TypedValue returns the
        // typed number while value() keeps the last valid one; only then does the focus move to
        // the box.
        if (schedule.manual != spnManual->value()) {
            spnManual->setFocus();
            spnManual->selectAll();
        }
        return;
    }
    try {
        // vsmSupport and send are read at the click, so the owner can set them after construction.
        // An exception leaves the dialog open with the entries as typed.
        const std::string shown = ApplyLightSchedule(schedule, settings_, file_, vsmSupport, send);
        stbStatus->showMessage(Q(shown));
        if (showStatus && !shown.empty()) showStatus(shown);
    } catch (const std::exception& error) {
        ShowSaveFailure(prompter_, error);
        return;
    }
    accept();
}

}  // namespace kav::dialogs
