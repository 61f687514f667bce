/*
 * Edits the notification record of the shared settings through plain widgets. The constructor
 * loads the widgets from that record, and Current() lays their values over a copy of it. Play
 * checks the entries, measures the text, stores and saves the record and then starts the banner,
 * leaving early on a rejected entry or a failed save; Stop changes neither settings nor file.
 * Starting and stopping themselves are left to the playOn and stopOn callbacks, which receive a
 * screen index and may be unset.
 */
#include "player/dialogs/info/info_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <utility>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/foundation/settings/desktop_helpers.h"
#include "player/foundation/settings/settings_file.h"

namespace kav::dialogs {

using kav::win::_;
using kav::win::N_;

namespace {
// Bounds the size spin box and the check in CheckNotification, whose message spells the number
// out, so the text has to change with it.
constexpr int kMaxFontSize = 500;
constexpr int kMaxLoopTimes = 9999;
}  // namespace

// QFont accepts only point sizes above zero, so a stored size of 0 or -3 is raised to 1.
QFont MessageFont(const foundation::tnotification_msg& message) {
    QFont font(QString::fromStdString(message.p_font_name));
    font.setPointSize(std::max(1, message.p_font_size));
    font.setBold(message.p_font_style_bold);
    font.setItalic(message.p_font_style_italic);
    font.setUnderline(message.p_font_style_underline);
    return font;
}

// The first fault found is the one returned. The number of runs counts only while the endless loop
// is off: with p_run_loop set, a p_run_looptimes of 0 passes.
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
    const foundation::tnotification_msg& m = settings_.notification;
    form_ = new QFormLayout(this);
    ComboBox1 = new QComboBox(this);
    edtText = new QLineEdit(this);
    // Banner words never edited are the built-in English ones; they are shown in the interface
    // language, and follow a language switch until the operator types others.
    if (m.p_text == foundation::tnotification_msg{}.p_text) {
        // Remembered so that Retranslate can tell untouched words from typed ones; it stays empty
        // when the stored text differs from the built-in one.
        defaultText_ = Q(_("please input text!"));
        edtText->setText(defaultText_);
    } else {
        edtText->setText(Q(m.p_text));
    }
    spnFontSize = new QSpinBox(this);
    // The range has to be set before the value: a spin box starts with 0 to 99 and clamps to its
    // range, so a stored size of 120 would otherwise end as 99.
    spnFontSize->setRange(1, kMaxFontSize);
    spnFontSize->setValue(m.p_font_size);
    chkLoop = new QCheckBox(this);
    chkLoop->setChecked(m.p_run_loop);
    spnLoopTimes = new QSpinBox(this);
    spnLoopTimes->setRange(1, kMaxLoopTimes);
    spnLoopTimes->setValue(m.p_run_looptimes);
    // Each field gets its caption label now (a row added with an empty text has none); Retranslate
    // gives the labels their texts.
    form_->addRow(new QLabel(this), ComboBox1);
    form_->addRow(new QLabel(this), edtText);
    form_->addRow(new QLabel(this), spnFontSize);
    form_->addRow(chkLoop);
    form_->addRow(new QLabel(this), spnLoopTimes);
    auto* row = new QHBoxLayout;
    btnPlay = new QPushButton(this);
    btnStop = new QPushButton(this);
    row->addStretch(1);
    row->addWidget(btnPlay);
    row->addWidget(btnStop);
    form_->addRow(row);
    // Comes after the rows and buttons are built, because it finds the labels through their fields
    // and writes to the buttons.
    Retranslate();
    connect(btnPlay, &QPushButton::clicked, this, &TfrmInfo::btnPlayClick);
    connect(btnStop, &QPushButton::clicked, this, &TfrmInfo::btnStopClick);
}

void TfrmInfo::Retranslate() {
    setWindowTitle(Q(_("Notification management")));
    // N_ only marks the captions for translation, as is usual with gettext; the lookup happens in
    // the loop, so each call gives the language of that moment. The check box has no entry here
    // since it carries its own caption.
    const std::pair<QWidget*, const char*> labels[] = {{ComboBox1, N_("Screen")},
                                                       {edtText, N_("Text")},
                                                       {spnFontSize, N_("Font size")},
                                                       {spnLoopTimes, N_("Times")}};
    for (const auto& [field, caption] : labels)
        if (auto* label = qobject_cast<QLabel*>(form_->labelForField(field))) label->setText(Q(_(caption)));
    // Without the test for empty, a field the operator has cleared would equal an empty
    // defaultText_ and be filled with the default words again.
    if (!defaultText_.isEmpty() && edtText->text() == defaultText_) {
        defaultText_ = Q(_("please input text!"));
        edtText->setText(defaultText_);
    }
    chkLoop->setText(Q(_("Run until stopped")));
    btnPlay->setText(Q(_("Play")));
    btnStop->setText(Q(_("Stop")));
}

// Starting from a copy carries over what has no widget here, such as the font name, the bold style
// and the height. With no screen selected the index is -1, which becomes screen 0.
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
    foundation::tnotification_msg m = Current();
    if (const auto fault = CheckNotification(m)) {
        ShowEntryFault(prompter_, *fault);
        return;
    }
    // The banner is as high as the message in its font.
    m.p_height = foundation::GetFontTextHeight(MessageFont(m), QString::fromStdString(m.p_text));
    // The settings object takes the entries before the file does, so after a failed save it holds
    // the new values although the banner is not started.
    settings_.notification = m;
    try {
        foundation::SaveNotificationSettings(settings_, file_);
    } catch (const std::exception& error) {
        ShowSaveFailure(prompter_, error);
        return;
    }
    // Calling an empty std::function throws, hence the test.
    if (playOn) playOn(m.p_windowid);
}

void TfrmInfo::btnStopClick() {
    // Acts on the screen selected at this moment, which need not be the one last played.
    if (stopOn) stopOn(ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentIndex());
}

}  // namespace kav::dialogs
