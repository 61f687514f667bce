#include "platform/win/qt_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QThread>
#include <QTranslator>

#include <cctype>
#include <memory>
#include <string>

namespace kav::win {
namespace {

// "zh_cn" as Qt names the locale: "zh_CN".
QLocale LocaleOfCatalogCode(std::string_view code) {
    std::string name(code);
    if (const std::size_t underscore = name.find('_'); underscore != std::string::npos)
        for (std::size_t i = underscore + 1; i < name.size(); ++i)
            name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    return QLocale(QString::fromStdString(name));
}

}  // namespace

void FollowQtLanguage(std::string_view code) {
    QCoreApplication* const app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() != app->thread()) return;
    // Application thread only: the translator installed now, owned by the application.
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed.data();
    }
    if (code.empty() || code == "en") return;
    auto translator = std::make_unique<QTranslator>(app);
    // "qt_<locale>" takes in the files of the Qt modules (qtbase and the rest) that it names.
    if (!translator->load(LocaleOfCatalogCode(code), "qt", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    installed = translator.release();
}

}  // namespace kav::win
