/*
 * Builds the dialog that asks into how many rows and columns a selected cell is split, and passes
 * the answer on as a message. The dialog changes no table itself: it keeps only the editor's
 * window handle, and the window behind it does the work.
 */
#include "player/editors/celltable/split/split_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/grid_messages.h"

namespace kav::editors::celltable {

using kav::dialogs::Q;
using kav::win::_;

TFrm_Split::TFrm_Split(kav::win::WindowHandle editor, bool canmege, QWidget* parent)
    : QDialog(parent), editor_(editor) {
    setObjectName("Frm_Split");
    setWindowTitle(Q(_("Cell Split")));
    setModal(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // SpinEdit2 holds the columns although it comes first, and SpinEdit1 the rows; mixing them up
    // would turn the split around.
    SpinEdit2 = new QSpinBox(this);
    SpinEdit2->setObjectName("SpinEdit2");
    SpinEdit2->setRange(1, 10);
    SpinEdit2->setValue(1);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->setRange(1, 10);
    SpinEdit1->setValue(2);
    form->addRow(Q(_("Col Count:")), SpinEdit2);
    form->addRow(Q(_("Row Count:")), SpinEdit1);
    layout->addLayout(form);
    TntCheckBox1 = new QCheckBox(Q(_("Merged Cells Before Split ")), this);
    TntCheckBox1->setEnabled(canmege);
    layout->addWidget(TntCheckBox1);
    const kav::dialogs::OkCancelButtons buttons = kav::dialogs::AddOkCancelRow(this, layout);
    TntButton1 = buttons.ok;
    TntButton2 = buttons.cancel;
    connect(TntButton1, &QPushButton::clicked, this, [this] {
        // Rows go in the first parameter and columns in the second. SendMessage returns after the
        // editor has handled it, so the split is done before the dialog closes.
        kav::win::SendMessage(editor_, WM_GRID_SPLIT, static_cast<kav::win::WParam>(SpinEdit1->value()),
                              SpinEdit2->value());
        accept();
    });
    connect(TntButton2, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace kav::editors::celltable
