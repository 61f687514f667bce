/*
 * Builds the options dialog from a table-like list of Add calls, each tying one widget to one
 * field of options_ by a pointer to member. An Add call shows the field's value and stores a
 * reader that later copies the widget's value back. Nothing is written to options_ while the user
 * edits; btnOKClick runs all the readers, checks the result and accepts the dialog if it has no
 * fault. options() therefore holds checked values once the dialog has been accepted, but may hold
 * faulty ones after a refused OK.
 */
#include "player/dialogs/softset/soft_set_form.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::dialogs {

using kav::win::N_;

using kav::win::_;

namespace {

// The caption is an untranslated text marked with N_ at the call and translated here. Creating the
// form layout with the page as parent installs it as the page's layout, which FormOf relies on.
QWidget* NewPage(QTabWidget* pages, const char* caption) {
    auto* page = new QWidget(pages);
    new QFormLayout(page);
    pages->addTab(page, Q(_(caption)));
    return page;
}

// The cast is unchecked, so the page must come from NewPage, which gives each page a QFormLayout.
QFormLayout* FormOf(QWidget* page) {
    return static_cast<QFormLayout*>(page->layout());
}

}  // namespace

// The options are taken by value, so the caller's copy is untouched. The prompter is kept by
// reference and must outlive the dialog.
TfrmSoftSet::TfrmSoftSet(SoftwareOptions options, int32_t maxScreens, win::Prompter& prompter,
                         QWidget* parent)
    : QDialog(parent), options_(std::move(options)), maxScreens_(maxScreens), prompter_(prompter) {
    setObjectName("TfrmSoftSet");
    setWindowTitle(Q(_("Software Options")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    // Every page's tab stays in sight, whole: in German or Russian the captions are longer than the
    // pages are wide, and scroll arrows hid the last pages.
    pages->setUsesScrollButtons(false);
    pages->setElideMode(Qt::ElideNone);
    layout->addWidget(pages);

    QWidget* start = NewPage(pages, N_("Start and exit"));
    AddCheck(start, N_("Ask before exit"), &SoftwareOptions::ExitYesNo);
    AddCheck(start, N_("Open the last program file at start"), &SoftwareOptions::AutoloadFile);
    AddCheck(start, N_("Play the program file after opening"), &SoftwareOptions::gAutoLoadfilePlay);
    AddCheck(start, N_("Start with the system"), &SoftwareOptions::gAutoStart);
    // The limits given to the number fields are the ones CheckOptions tests; a change to one has
    // to be made in both places.
    AddNumber(start, N_("Start delay (s)"), &SoftwareOptions::gAutoStartDelay, 0, kMaxStartDelaySeconds);
    AddCheck(start, N_("Hide the main window at start"), &SoftwareOptions::gAutoHide);
    AddCheck(start, N_("Minimize the main window while playing"), &SoftwareOptions::PlayMainMinimized);
    AddCheck(start, N_("Use the watchdog"), &SoftwareOptions::UseVigilo);

    QWidget* play = NewPage(pages, N_("Play"));
    AddNumber(play, N_("Still picture time (s)"), &SoftwareOptions::gStaticTime, 1, kMaxPlaySeconds);
    AddNumber(play, N_("Empty program time (s)"), &SoftwareOptions::ProjectNullTime, 1, kMaxPlaySeconds);
    AddNumber(play, N_("Empty area time (s)"), &SoftwareOptions::AreaNullTime, 1, kMaxPlaySeconds);
    AddCheck(play, N_("Rewind a single program"), &SoftwareOptions::ProOneRewind);
    AddCheck(play, N_("Show area frames"), &SoftwareOptions::Showframeborder);
    AddCheck(play, N_("Fill areas with colour"), &SoftwareOptions::AreaFillColor);
    AddNumber(play, N_("Head-to-tail space"), &SoftwareOptions::HeadtailSpace, 0, kMaxHeadtailSpace);
    AddCheck(play, N_("Load the next video in advance"), &SoftwareOptions::Videoloadbefore);
    AddCheck(play, N_("Deinterlace videos"), &SoftwareOptions::Deinterlace);
    AddCheck(play, N_("Background music"), &SoftwareOptions::BackGroundMusic);
    AddNumber(play, N_("Music volume"), &SoftwareOptions::BackGroundMusicVolue, 0, 100);

    QWidget* timing = NewPage(pages, N_("Timing"));
    // Widgets kept in members are the ones reachable from outside; the others are reached through
    // their readers alone.
    chkShutdown = AddCheck(timing, N_("Shut the computer down at"), &SoftwareOptions::Shutdown);
    edtShutdownTime = AddText(timing, N_("Shutdown time (hh:mm:ss)"), &SoftwareOptions::ShutdownTime);
    chkRestart = AddCheck(timing, N_("Restart the player at"), &SoftwareOptions::Restart);
    edtRestartTime = AddText(timing, N_("Restart time (hh:mm:ss)"), &SoftwareOptions::RestartTime);
    AddCheck(timing, N_("Restart the player when it stops answering"), &SoftwareOptions::RestartResponse);
    AddCheck(timing, N_("Back up the program file"), &SoftwareOptions::ProBackup);
    seBackupTime =
        AddNumber(timing, N_("Backup interval (min)"), &SoftwareOptions::ProBackupTime, 1, kMaxBackupMinutes);

    QWidget* output = NewPage(pages, N_("Output"));
    // The upper limit is passed in by the caller, and the same maxScreens_ is used again for the
    // check on OK.
    seScreenCount = AddNumber(output, N_("Number of screens"), &SoftwareOptions::screenCount, 1, maxScreens_);
    AddCheck(output, N_("Gigabit network output"), &SoftwareOptions::Gigabit);
    AddNumber(output, N_("Gigabit frame time (ms)"), &SoftwareOptions::GigabitRenderMs, kMinRenderMs,
              kMaxRenderMs);
    AddCheck(output, N_("Hide the play windows while capturing"), &SoftwareOptions::CapScreenHide);

    const OkCancelButtons buttons = AddOkCancelRow(this, layout);
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    // OK goes to btnOKClick and not straight to accept(), so a faulty entry can keep the dialog
    // open.
    connect(btnOK, &QPushButton::clicked, this, &TfrmSoftSet::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The reader holds plain pointers to the dialog and the box. That works because the box belongs to
// a page inside the dialog and readers_ is used by the dialog itself.
QCheckBox* TfrmSoftSet::AddCheck(QWidget* page, const char* caption, bool SoftwareOptions::*field) {
    auto* box = new QCheckBox(Q(_(caption)), page);
    box->setChecked(options_.*field);
    FormOf(page)->addRow(box);
    readers_.push_back([this, box, field] { options_.*field = box->isChecked(); });
    return box;
}

QSpinBox* TfrmSoftSet::AddNumber(QWidget* page, const char* caption, int32_t SoftwareOptions::*field,
                                 int32_t low, int32_t high) {
    auto* spin = new QSpinBox(page);
    // The range must come before the value: a new QSpinBox allows 0 to 99 and would cut a volume
    // of 100 to 99. A stored value outside the range is shown at the nearest limit, and OK then
    // writes that limit back.
    spin->setRange(low, high);
    spin->setValue(options_.*field);
    FormOf(page)->addRow(Q(_(caption)), spin);
    readers_.push_back([this, spin, field] { options_.*field = spin->value(); });
    return spin;
}

QLineEdit* TfrmSoftSet::AddText(QWidget* page, const char* caption, std::string SoftwareOptions::*field) {
    auto* edit = new QLineEdit(Q(options_.*field), page);
    FormOf(page)->addRow(Q(_(caption)), edit);
    // Blanks around the entry are removed, because IsClockTime accepts exactly eight characters: "
    // 08:00:00 " is stored as "08:00:00".
    readers_.push_back([this, edit, field] { options_.*field = edit->text().trimmed().toStdString(); });
    return edit;
}

void TfrmSoftSet::btnOKClick() {
    // All fields are copied before the check, since CheckOptions looks at the options as a whole
    // and a time counts just when its box is ticked.
    for (const auto& read : readers_)
        read();
    if (const auto fault = CheckOptions(options_, maxScreens_)) {
        // The fault is an untranslated text and is translated here. Returning without accept()
        // leaves the window open with the entries as typed, and the next OK reads them all again.
        ShowEntryFault(prompter_, _(fault->c_str()));
        return;
    }
    accept();
}

}  // namespace kav::dialogs
