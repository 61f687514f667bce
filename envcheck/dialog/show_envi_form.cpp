/*
 * Prepares what the environment dialog needs and runs it modally: a Qt application if the process
 * has none, a presenter with a reader and a text catalog, and the spinner frames. The reader is
 * called anew for each test and button press, so the time and language context is taken at that
 * moment. The declaration order matters, because locals are destroyed in reverse.
 */
#include "envcheck/dialog/show_envi_form.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/busyframes/circle_frames.h"
#include "envcheck/dialog/get_envi.h"
#include "envcheck/presenter/language.h"

#ifndef KAV_ENVCHECK_VERSION
// Must be a string literal, since it is joined to another literal when the context is built.
#define KAV_ENVCHECK_VERSION "0"
#endif

namespace kav::envcheck {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

SystemInfoContext CurrentContext() {
    SystemInfoContext c;
    c.timeText = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
    c.languages = Environment("LANG");
    if (c.languages.empty()) c.languages = QLocale::system().name().toStdString();
    c.readerVersion = "Environment " KAV_ENVCHECK_VERSION;
    return c;
}

}  // namespace

void ShowEnviForm(int32_t languageId, int32_t left, int32_t top) {
    // The one dialog of the process: a second call while it is open does nothing.
    static std::atomic<bool> open{false};
    // exchange sets the flag and reports its old value in one step, so of two calls at once just
    // one goes on.
    if (open.exchange(true)) return;
    // Clears the flag on each way out, exceptions included. It is declared first, so the flag
    // falls after the dialog and an own application are gone.
    struct Reopen {
        ~Reopen() { open = false; }
    } reopen;

    // The host's Qt application serves the dialog; a host without one gets one for the call.
    std::optional<QApplication> own;
    // Static because QApplication keeps a reference to argc and uses argv for as long as it lives.
    static int argc = 1;
    static char name[] = "environment";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) own.emplace(argc, argv);
    // A host with a plain QCoreApplication cannot show widgets, so the call ends without a dialog.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;

    const std::string language = ChooseLanguage(languageId, Environment("LANG"), SystemLanguage("/"));
    auto presenter = std::make_unique<EnvironmentPresenter>(
        [sources = SystemSources::Local()] { return ReadEnvironment(sources, CurrentContext()); },
        LoadCatalog(language));
    std::vector<QByteArray> frames;
    try {
        kav::common::LoadCircleProgressFrames(frames);
    } catch (const std::exception&) {
        frames.clear();  // the spinner then shows nothing; the test still runs
    }

    TGetEnvi dialog(std::move(presenter), std::move(frames));
    // With the error code a failed read gives an empty path instead of an exception.
    std::error_code ec;
    dialog.ed_exename = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    dialog.ed_language_id = languageId;
    dialog.move(left, top);
    dialog.exec();
}

}  // namespace kav::envcheck
