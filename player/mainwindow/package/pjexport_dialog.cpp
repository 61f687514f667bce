/*
 * Runs a package export or import on a worker thread behind a modal dialog. RunPackageDialog fills
 * the dialog's fields and queues Start, which launches the worker. The worker posts its progress
 * and its result back as queued calls, so widgets, `running_` and `status` are touched on the GUI
 * thread alone. Finished then joins the thread, fills `status`, tells the owner and closes the
 * dialog. A cancel only requests a stop, and the dialog stays open until the worker has reported.
 */
#include "player/mainwindow/package/pjexport_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/win/gettext.h"
#include "player/dialogs/formkit/form_kit.h"

namespace kav::mainwindow {

using kav::dialogs::Q;
using kav::win::_;

Tfrmpjexport::Tfrmpjexport(win::Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter) {
    setObjectName("frmpjexport");
    setWindowTitle(Q(_("Project Package")));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(this);
    pbProgress = new QProgressBar(this);
    pbProgress->setRange(0, 100);
    btnCancel = new QPushButton(Q(_("Cancel")), this);
    layout->addWidget(lblStatus);
    layout->addWidget(pbProgress);
    layout->addWidget(btnCancel);
    connect(btnCancel, &QPushButton::clicked, this, &Tfrmpjexport::reject);
}

// The worker posts calls to this object, so it has to end before the members and the QDialog base
// go. Calls still queued by then are dropped by Qt together with the object.
Tfrmpjexport::~Tfrmpjexport() {
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void Tfrmpjexport::Start() {
    // Assigning a new thread to `worker_` would stop the running one and block the GUI thread
    // until it had ended.
    if (running_) return;
    running_ = true;
    status = {};
    pbProgress->setValue(0);
    lblStatus->setText(Q(opmode == 0 ? _("Exporting project...") : _("Importing project...")));
    const auto progress = [this](int percent) {
        QMetaObject::invokeMethod(
            this, [this, percent] { pbProgress->setValue(percent); }, Qt::QueuedConnection);
    };
    // Posted after the last progress call to the same object, so Finished runs once the bar has
    // taken all of them.
    const auto finish = [this](PackageResult result) {
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)] { Finished(result); }, Qt::QueuedConnection);
    };
    if (opmode == 0) {
        worker_ = std::jthread([this, progress, finish, src = source,
                                file = bakfilename](std::stop_token stop) {
            finish(ExportProjectPackage(src.document, src.baseFolder, src.sideFolder, file, stop, progress));
        });
    } else {
        worker_ =
            std::jthread([progress, finish, root = projectRoot, file = bakfilename](std::stop_token stop) {
                finish(ImportProjectPackage(file, root, stop, progress));
            });
    }
}

void Tfrmpjexport::Finished(const PackageResult& result) {
    if (worker_.joinable()) worker_.join();
    running_ = false;
    if (result.ok) {
        status.returnfilename = opmode == 1 ? result.file.string() : std::string();
        if (!result.missing.empty()) {
            std::string text = _("These files were not found and are not in the package:");
            for (const std::string& name : result.missing)
                text += "\n" + name;
            prompter_.Ask({text, _("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Warning});
        }
    } else if (result.cancelled) {
        status.Illegalexit = true;
    } else {
        status.errorfile = true;
        const std::string what = opmode == 0 ? _("Export failed: ") : _("Import failed: ");
        prompter_.Ask({what + result.message, _("Prompt"), win::PromptButtons::Ok, win::PromptIcon::Error});
    }
    if (fmainhandle) fmainhandle(opmode);
    // A failure goes to the base class's reject(): this class's own would set `Illegalexit` as
    // well and so report the failure as a cancel.
    if (result.ok)
        accept();
    else
        QDialog::reject();
}

void Tfrmpjexport::reject() {
    if (running_) {
        // The worker ends at its next check and reports the cancel; the dialog closes then.
        worker_.request_stop();
        lblStatus->setText(Q(_("Cancelling...")));
        return;
    }
    // Nothing is running, for example when Escape comes before the queued Start: closing counts as
    // a cancel.
    status.Illegalexit = true;
    QDialog::reject();
}

void RunPackageDialog(QWidget* parent, win::Prompter& prompter, int opmode,
                      const std::filesystem::path& bakfilename, PackageSource source,
                      const std::filesystem::path& projectRoot, timportfile_status& status,
                      std::function<void(int opmode)> fmainhandle) {
    Tfrmpjexport dialog(prompter, parent);
    dialog.bakfilename = bakfilename;
    dialog.opmode = opmode;
    dialog.source = std::move(source);
    dialog.projectRoot = projectRoot;
    dialog.fmainhandle = std::move(fmainhandle);
    // The timer fires only inside the event loop of exec(), so the work starts with the dialog
    // already open.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.Start(); });
    dialog.exec();
    status = dialog.status;
}

}  // namespace kav::mainwindow
