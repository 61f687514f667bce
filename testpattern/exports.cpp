// The library's six exports over its one test window.
#include <dlfcn.h>
#include <libintl.h>

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <filesystem>

#include "common/pcap/pcap_api.h"
#include "testpattern/core/test_window.h"
#include "testpattern/include/probix.h"

namespace {

// Hands the six C exports on to a single TestWindowLibrary, which is built on the first call that
// needs it, along with its translation and failure-report services. The exports hold no state and
// convert arguments where C and C++ differ: a byte becomes a bool, a UTF-16 pointer a std::string,
// a record pointer a reference. The message catalogues are bound while that object is built, so
// they are in place before the library can ask for a word.
constexpr const char* kTextDomain = "probix";
constexpr const char* kFailureCaption = "Prompt";

// The catalogues beside the program: <program folder>/locale, this library living in <program folder>/lib.
std::filesystem::path CatalogueFolder() {
    // Asking for this function's own address yields the file this code was loaded from, whatever
    // the host's program or working folder. An empty path tells the caller to bind no catalogue.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&CatalogueFolder), &info) == 0 || info.dli_fname == nullptr)
        return {};
    // For example /opt/p/lib/x.so gives /opt/p/lib, then /opt/p, then /opt/p/locale.
    return std::filesystem::path(info.dli_fname).parent_path().parent_path() / "locale";
}

// dgettext names the domain in the call, so the host's own default text domain stays as it is. A
// word without a translation comes back unchanged.
std::string TranslateWord(const std::string& word) {
    return ::dgettext(kTextDomain, word.c_str());
}

// Shown on the host's user-interface thread without waiting for it: the host may be waiting for the
// window thread at that moment.
void ReportFailure(const std::string& text) {
    QCoreApplication* app = QCoreApplication::instance();
    // A message box needs a QApplication; with no application object, or a plain QCoreApplication,
    // the text goes to stderr.
    if (qobject_cast<QApplication*>(app) == nullptr) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    // The lambda runs after this function has returned, so it holds its own copy of the text.
    QMetaObject::invokeMethod(
        app,
        [text] {
            QMessageBox::critical(nullptr, QString::fromLatin1(kFailureCaption),
                                  QString::fromStdString(text));
        },
        Qt::QueuedConnection);
}

kav::probix::TestWindowLibrary& Library() {
    // A function-local static is built once even when two threads make the first call together.
    static kav::probix::TestWindowLibrary library([] {
        const std::filesystem::path catalogues = CatalogueFolder();
        if (!catalogues.empty()) {
            ::bindtextdomain(kTextDomain, catalogues.c_str());
            ::bind_textdomain_codeset(kTextDomain, "UTF-8");
        }
        kav::probix::TestWindowServices services;
        services.reportFailure = ReportFailure;
        services.translate = TranslateWord;
        return services;
    }());
    return library;
}

std::string AdapterNameText(const uint16_t* name) {
    if (name == nullptr) return {};
    std::size_t length = 0;
    // Reads up to the zero unit, so the caller must terminate the name.
    while (name[length] != 0)
        ++length;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(name), static_cast<qsizetype>(length))
        .toStdString();
}

// The capture library is bound when this library is loaded.
[[maybe_unused]] const bool g_pcapBound = kav::common::LoadWinPcap();

}  // namespace

extern "C" {

PROBIX_EXPORT int32_t createtestwindow(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t rawOutput,
                                       const uint16_t* adapterName) {
    return Library().CreateTestWindow(x, y, width, height, rawOutput != 0, AdapterNameText(adapterName));
}

PROBIX_EXPORT void freetestwindow(void) {
    Library().FreeTestWindow();
}

PROBIX_EXPORT int32_t showlinemode(const ProbixLineRecord* record) {
    if (record == nullptr) return 0;
    return Library().ShowLineMode(*record);
}

PROBIX_EXPORT int32_t showcolorspeed(int32_t speed) {
    return Library().ShowColorSpeed(speed);
}

PROBIX_EXPORT int32_t showcolormode(int32_t mode, uint8_t value, uint8_t red, uint8_t green, uint8_t blue) {
    return Library().ShowColorMode(mode, value, red, green, blue);
}

PROBIX_EXPORT void showGradientmode(int32_t type, uint32_t kind) {
    Library().ShowGradientMode(type, kind);
}

}  // extern "C"
