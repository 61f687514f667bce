/*
 * Builds the modal dialog that asks for the size of a new table. Each box passes its text through
 * the matching clamp of NewTableDialog while the user types, and OK hands both texts to the same
 * object, which clamps again and sends them. Cancel closes the dialog and sends nothing.
 */
#include "player/editors/celltable/newtable/new_table_form.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/editors/celltable/widgets/digit_key_filter.h"

namespace kav::editors::celltable {

using kav::dialogs::Q;
using kav::win::_;

TFrm_New::TFrm_New(kav::win::WindowHandle editor, QWidget* parent) : QDialog(parent), dialog_(editor) {
    setObjectName("Frm_New");
    setWindowTitle(Q(_("New Table")));
    setModal(true);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    SpinEdit1 = new QLineEdit(QStringLiteral("3"), this);
    SpinEdit1->setObjectName("SpinEdit1");
    // Two digits are enough for the maximum of 10; the row box takes three for 100.
    SpinEdit1->setMaxLength(2);
    SpinEdit2 = new QLineEdit(QStringLiteral("3"), this);
    SpinEdit2->setObjectName("SpinEdit2");
    SpinEdit2->setMaxLength(3);
    form->addRow(Q(_("Col Count:")), SpinEdit1);
    form->addRow(Q(_("Row Count:")), SpinEdit2);
    layout->addLayout(form);
    new DigitKeyFilter(SpinEdit1, {}, [this] {
        const QString text = NewTableDialog::ClampColumnsText(SpinEdit1->text());
        // Written back only when the clamp changed it, since setText moves the cursor to the end
        // and would disturb editing in mid-text.
        if (text != SpinEdit1->text()) SpinEdit1->setText(text);
    });
    new DigitKeyFilter(SpinEdit2, {}, [this] {
        const QString text = NewTableDialog::ClampRowsText(SpinEdit2->text());
        if (text != SpinEdit2->text()) SpinEdit2->setText(text);
    });
    const kav::dialogs::OkCancelButtons buttons = kav::dialogs::AddOkCancelRow(this, layout);
    TntButton1 = buttons.ok;
    TntButton2 = buttons.cancel;
    connect(TntButton1, &QPushButton::clicked, this, [this] {
        dialog_.Ok(SpinEdit1->text(), SpinEdit2->text());
        accept();
    });
    connect(TntButton2, &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace kav::editors::celltable
