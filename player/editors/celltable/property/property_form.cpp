/*
 * Builds the table property dialog and connects its widgets to the logic object that sends the
 * result. The editor's current values go into that object first, and the widgets are then filled
 * from it. While the dialog is open the edits live in the widgets alone; OK reads them, hands them
 * to the logic object and closes the dialog, and Cancel closes it without sending.
 */
#include "player/editors/celltable/property/property_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/widgets/digit_key_filter.h"

namespace kav::editors::celltable {

using kav::dialogs::Q;
using kav::win::_;

TFrm_Property::TFrm_Property(kav::win::WindowHandle editor, const TGridPropertyRec& values, QWidget* parent)
    : QDialog(parent), dialog_(editor) {
    // These fields must be set before the widgets are built, because SizesEnabled reads both sizes
    // further down.
    dialog_.GridLineWidth = values.GridLineWidth;
    dialog_.HeaderCount = values.HeaderCount;
    dialog_.gridcolwidth = values.gridcolwidth;
    dialog_.gridrowheight = values.gridrowheight;
    setObjectName("Frm_Property");
    setWindowTitle(Q(_("Table Property")));
    setModal(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    TntToolB_GridLineWidth = new QComboBox(this);
    TntToolB_GridLineWidth->addItems({"1", "2", "3", "4"});
    // The index counts from 0 and the labels from 1, so a stored width of 2 is shown as "3".
    TntToolB_GridLineWidth->setCurrentIndex(std::clamp(dialog_.GridLineWidth, 0, 3));
    SpinEdit2 = new QLineEdit(PropertyDialog::ClampHeaderText(QString::number(dialog_.HeaderCount)), this);
    SpinEdit2->setObjectName("SpinEdit2");
    SpinEdit2->setMaxLength(1);
    spedt_cwidth = new QSpinBox(this);
    // A size of 0 is raised to the minimum by the range, so without a selected cell the box shows
    // 8; Ok still sends 0, because it tests the stored sizes.
    spedt_cwidth->setRange(PropertyDialog::kMinColumnWidth, PropertyDialog::kMaxColumnWidth);
    spedt_cwidth->setValue(dialog_.gridcolwidth);
    Spedt_rheight = new QSpinBox(this);
    Spedt_rheight->setRange(PropertyDialog::kMinRowHeight, PropertyDialog::kMaxRowHeight);
    Spedt_rheight->setValue(dialog_.gridrowheight);
    spedt_cwidth->setEnabled(dialog_.SizesEnabled());
    Spedt_rheight->setEnabled(dialog_.SizesEnabled());
    form->addRow(Q(_("Table Line Width")), TntToolB_GridLineWidth);
    form->addRow(Q(_("Header Count")), SpinEdit2);
    form->addRow(Q(_("Table Col Width")), spedt_cwidth);
    form->addRow(Q(_("Table Row Height")), Spedt_rheight);
    layout->addLayout(form);
    new DigitKeyFilter(SpinEdit2, {}, {});
    // An emptied box stays empty, so that the one digit it holds can be typed anew; OK reads it as 0.
    connect(SpinEdit2, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString clamped = PropertyDialog::ClampHeaderText(text);
        // setText raises textChanged again with "0", which the clamp leaves as it is, so the
        // nested call changes nothing and the recursion ends.
        if (!text.isEmpty() && clamped != text) SpinEdit2->setText(clamped);
    });
    const kav::dialogs::OkCancelButtons buttons = kav::dialogs::AddOkCancelRow(this, layout);
    TntButton1 = buttons.ok;
    TntButton2 = buttons.cancel;
    connect(TntButton1, &QPushButton::clicked, this, [this] {
        dialog_.Ok(TntToolB_GridLineWidth->currentIndex(), SpinEdit2->text(), spedt_cwidth->value(),
                   Spedt_rheight->value());
        accept();
    });
    connect(TntButton2, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace kav::editors::celltable
