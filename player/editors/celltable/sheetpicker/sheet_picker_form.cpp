/*
 * Modal dialog that lets the operator pick a sheet and the number of columns and rows to import.
 * The constructor only builds the widgets and stores the path; Load opens the workbook and fills
 * the list. From then on a change of the list's index drives ShowSheet, which copies the picker's
 * counts into the boxes, and OK hands the box values back to the picker.
 */
#include "player/editors/celltable/sheetpicker/sheet_picker_form.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/grid_editor.h"

namespace kav::editors::celltable {

using kav::dialogs::Q;
using kav::win::_;

TFrm_Open::TFrm_Open(GridEditor& editor, std::filesystem::path file, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), picker_(editor, [this] {
          // The close request can come more than once for one OK; done() hides the dialog, so
          // later requests find it invisible and do nothing.
          if (isVisible()) done(QDialog::Accepted);
      }) {
    picker_.xlsfilename = std::move(file);
    setObjectName("Frm_Open");
    setWindowTitle(Q(_("Open xls")));
    kav::dialogs::KeepTitleInView(this, 0);  // the title bar showed "Open ... rinova"
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    TntComboBox1 = new QComboBox(this);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setRange(0, 0);
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setRange(0, 0);
    form->addRow(Q(_("Work Sheet:")), TntComboBox1);
    form->addRow(Q(_("Col Count:")), SpinEdit1);
    form->addRow(Q(_("Row Count:")), SpinEdit2);
    layout->addLayout(form);
    cutNotice = new QLabel(this);
    cutNotice->setObjectName("cutNotice");
    cutNotice->setWordWrap(true);
    cutNotice->hide();
    layout->addWidget(cutNotice);
    const kav::dialogs::OkCancelButtons buttons = kav::dialogs::AddOkCancelRow(this, layout);
    TntButton1 = buttons.ok;
    TntButton2 = buttons.cancel;
    // The list index doubles as the sheet index, which holds because Load adds the names in
    // workbook order.
    connect(TntComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) { ShowSheet(index); });
    connect(TntButton1, &QPushButton::clicked, this, [this] {
        // Both buttons go off before the import starts, so a second click cannot start another one
        // or cancel midway.
        TntButton1->setEnabled(false);
        TntButton2->setEnabled(false);
        picker_.Ok(SpinEdit1->value(), SpinEdit2->value());
        if (isVisible()) done(QDialog::Accepted);
    });
    connect(TntButton2, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<std::string> TFrm_Open::Load() {
    // Emptying the list first leaves no current item, so filling it again moves the index to 0 and
    // signals even if the names are the same as before.
    TntComboBox1->clear();
    auto error = picker_.Show();
    const QStringList names = picker_.SheetNames();
    // Adding names to an empty list selects the first one, and that signal runs ShowSheet(0).
    TntComboBox1->addItems(names);
    // The drop-down as wide as the widest name plus 8, never narrower than the box.
    int widest = 0;
    for (const QString& name : names)
        widest = std::max(widest, QFontMetrics(TntComboBox1->font()).horizontalAdvance(name));
    TntComboBox1->view()->setMinimumWidth(std::max(widest + 8, TntComboBox1->width()));
    // Without names no index change is certain, so the boxes, OK and the notice are reset
    // directly.
    if (names.isEmpty()) ShowSheet(-1);
    return error;
}

void TFrm_Open::ShowSheet(int sheet) {
    const SheetCounts counts = picker_.SelectSheet(sheet);
    // The range has to be set before the value, since a spin box clamps to its current range: 7
    // set under the initial 0 to 0 would become 0.
    SpinEdit1->setRange(counts.columnMin, counts.columnMax);
    SpinEdit1->setValue(counts.columnValue);
    SpinEdit2->setRange(counts.rowMin, counts.rowMax);
    SpinEdit2->setValue(counts.rowValue);
    TntButton1->setEnabled(counts.okEnabled);
    cutNotice->setVisible(counts.cut);
    // Each arg() fills the lowest-numbered marker left, so the calls must stay in the order %1 to
    // %4, wherever a translation places the markers.
    if (counts.cut)
        cutNotice->setText(
            Q(_("The sheet uses %1 columns and %2 rows; a table takes at most %3 columns and %4 rows, the "
                "rest of the sheet is left out."))
                .arg(counts.usedColumns)
                .arg(counts.usedRows)
                .arg(kMaxImportColumns)
                .arg(kMaxImportRows));
}

}  // namespace kav::editors::celltable
