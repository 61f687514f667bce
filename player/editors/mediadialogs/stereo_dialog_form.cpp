/*
 * Lays out the stereo dialog's widgets over its own copy of a StereoDialog and connects them to
 * its handlers. The constructor fills the lists, shows the stored settings and then connects the
 * signals. Show and hide events switch the logic's `shown` flag, which decides whether a change is
 * sent.
 */
#include "player/editors/mediadialogs/stereo_dialog_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::editors::mediadialogs {

using kav::dialogs::Q;
using kav::win::_;

TFrmStereoscopic::TFrmStereoscopic(StereoDialog dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {
    setObjectName("FrmStereoscopic");
    setWindowTitle(Q(_("Stereoscopic Setup")));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    auto* form = new QFormLayout(this);
    chk_3d = new QCheckBox(Q(_("Use 3D")), this);
    chk_3d->setObjectName("chk_3d");
    form->addRow(chk_3d);
    cmb_3dinput = new QComboBox(this);
    cmb_3dinput->setObjectName("cmb_3dinput");
    // The text is translated with its doubled ampersand, because that is the lookup key, and
    // reduced afterwards: combo items show "&&" literally, unlike labels, where it stands for one
    // "&".
    for (const std::string& text : Stereo3dInputs())
        cmb_3dinput->addItem(Q(_(text.c_str())).replace(QStringLiteral("&&"), QStringLiteral("&")));
    lblinput_ = new QLabel(Q(_("3D Video Input")), this);
    form->addRow(lblinput_, cmb_3dinput);
    cmb_3doutput = new QComboBox(this);
    cmb_3doutput->setObjectName("cmb_3doutput");
    for (const std::string& text : Stereo3dOutputs())
        cmb_3doutput->addItem(Q(_(text.c_str())));
    lbloutput_ = new QLabel(Q(_("3D Video Output")), this);
    form->addRow(lbloutput_, cmb_3doutput);
    chk_swap = new QCheckBox(Q(_("Swap left/right images")), this);
    chk_swap->setObjectName("chk_swap");
    form->addRow(chk_swap);

    // The lists must be filled before an index can be selected. The signals used below, clicked
    // and activated, answer to the user and not to setChecked or setCurrentIndex, so loading the
    // settings changes and sends nothing.
    const T3DinforMsg& s = dialog_.settings;
    chk_3d->setChecked(s.use3d);
    chk_swap->setChecked(s.swap3d);
    cmb_3dinput->setCurrentIndex(s.input3d);
    cmb_3doutput->setCurrentIndex(s.output3d);
    Enable();
    connect(chk_3d, &QCheckBox::clicked, this, [this](bool on) {
        dialog_.UseClick(on);
        // Runs after UseClick, since it reads the use3d value stored there.
        Enable();
    });
    connect(chk_swap, &QCheckBox::clicked, this, [this](bool on) { dialog_.SwapClick(on); });
    connect(cmb_3doutput, &QComboBox::activated, this, [this](int index) { dialog_.OutputChange(index); });
    connect(cmb_3dinput, &QComboBox::activated, this, [this](int index) { dialog_.InputChange(index); });
}

void TFrmStereoscopic::Enable() {
    const bool on = dialog_.ControlsEnabled();
    for (QWidget* control :
         std::initializer_list<QWidget*>{lblinput_, lbloutput_, cmb_3dinput, cmb_3doutput, chk_swap})
        control->setEnabled(on);
}

void TFrmStereoscopic::showEvent(QShowEvent* event) {
    dialog_.shown = true;
    QDialog::showEvent(event);
}

void TFrmStereoscopic::hideEvent(QHideEvent* event) {
    // From here on changes are still stored but no longer sent.
    dialog_.shown = false;
    QDialog::hideEvent(event);
}

}  // namespace kav::editors::mediadialogs
