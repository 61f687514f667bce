#include "player/dialogs/info/info_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/foundation/settings/settings_file.h"

namespace kav::dialogs {

using kav::win::_;

namespace {
constexpr int kMaxFontSize = 500;
constexpr int kMaxLoopTimes = 9999;
}  // namespace

std::optional<std::string> CheckNotification(const foundation::tnotification_msg& message) {
    if (message.p_text.empty()) return _("Enter the text of the notification.");
    if (message.p_font_size < 1 || message.p_font_size > kMaxFontSize)
        return _("The font size must lie between 1 and 500.");
    if (!message.p_run_loop && message.p_run_looptimes < 1) return _("The banner must run at least once.");
    return std::nullopt;
}

TfrmInfo::TfrmInfo(foundation::KavrinovaSettings& settings, std::filesystem::path file,
                   win::Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), file_(std::move(file)), prompter_(prompter) {
    setObjectName("frmInfo");
    setWindowTitle(Q(_("Notification management")));
    const foundation::tnotification_msg& m = settings_.notification;
    auto* form = new QFormLayout(this);
    ComboBox1 = new QComboBox(this);
    edtText = new QLineEdit(Q(m.p_text), this);
    spnFontSize = new QSpinBox(this);
    spnFontSize->setRange(1, kMaxFontSize);
    spnFontSize->setValue(m.p_font_size);
    chkLoop = new QCheckBox(Q(_("Run until stopped")), this);
    chkLoop->setChecked(m.p_run_loop);
    spnLoopTimes = new QSpinBox(this);
    spnLoopTimes->setRange(1, kMaxLoopTimes);
    spnLoopTimes->setValue(m.p_run_looptimes);
    form->addRow(Q(_("Screen")), ComboBox1);
    form->addRow(Q(_("Text")), edtText);
    form->addRow(Q(_("Font size")), spnFontSize);
    form->addRow(chkLoop);
    form->addRow(Q(_("Times")), spnLoopTimes);
    auto* row = new QHBoxLayout;
    btnPlay = new QPushButton(Q(_("Play")), this);
    btnStop = new QPushButton(Q(_("Stop")), this);
    row->addStretch(1);
    row->addWidget(btnPlay);
    row->addWidget(btnStop);
    form->addRow(row);
    connect(btnPlay, &QPushButton::clicked, this, &TfrmInfo::btnPlayClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmInfo::btnStopClick);
}

foundation::tnotification_msg TfrmInfo::Current() const {
    foundation::tnotification_msg m = settings_.notification;
    m.p_windowid = ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentIndex();
    m.p_text = edtText->text().toStdString();
    m.p_font_size = spnFontSize->value();
    m.p_run_loop = chkLoop->isChecked();
    m.p_run_looptimes = spnLoopTimes->value();
    return m;
}

void TfrmInfo::btnPlayClick() {
    const foundation::tnotification_msg m = Current();
    if (const auto fault = CheckNotification(m)) {
        ShowEntryFault(prompter_, *fault);
        return;
    }
    settings_.notification = m;
    try {
        foundation::SaveNotificationSettings(settings_, file_);
    } catch (const std::exception& error) {
        ShowSaveFailure(prompter_, error);
        return;
    }
    if (playOn) playOn(m.p_windowid);
}

void TfrmInfo::btnStopClick() {
    if (stopOn) stopOn(ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentIndex());
}

}  // namespace kav::dialogs
