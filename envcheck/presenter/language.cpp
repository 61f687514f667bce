/*
 * Picks the dialog's language code and loads the translation catalog for it from the program's Qt
 * resources. A code comes from the numeric id, then the LANG setting, then the system's locale
 * file, and its upper-cased form gives the resource name. A catalog that can't be opened or parsed
 * becomes an empty one, so callers have no error to handle.
 */
#include "envcheck/presenter/language.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

namespace kav::envcheck {
namespace {

// "de_DE.UTF-8" becomes "de_DE". "C" and "POSIX" count as no language, which sends ChooseLanguage
// on to its next source.
std::string CutLocale(std::string_view value) {
    value = value.substr(0, value.find_first_of(".@"));
    if (value == "C" || value == "POSIX") return {};
    return std::string(value);
}

}  // namespace

std::string LanguageCodeOf(int languageId) {
    static constexpr std::array<const char*, 13> kCodes = {"en", "zh_cn", "zh_tw", "ko", "ja", "fr", "ru",
                                                           "th", "ar",    "de",    "es", "pt", "vi"};
    // Ids start at 1 and the array at 0, so 13 is the last valid id.
    if (languageId < 1 || languageId > static_cast<int>(kCodes.size())) return {};
    return kCodes[static_cast<std::size_t>(languageId - 1)];
}

std::string ChooseLanguage(int languageId, std::string_view langVariable, std::string_view systemLanguage) {
    std::string code = LanguageCodeOf(languageId);
    if (code.empty()) code = CutLocale(langVariable);
    if (code.empty()) code = CutLocale(systemLanguage);
    return code;
}

std::string CatalogResourceName(std::string_view language) {
    std::string name = "LOCALE_";
    // The unsigned char cast is needed because toupper is undefined for negative char values.
    for (char c : language)
        name += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + "_DEFAULT";
}

kav::common::MoCatalog LoadCatalog(std::string_view language) {
    if (language.empty()) return {};
    QFile file(QStringLiteral(":/envcheck/locale/") + QString::fromStdString(CatalogResourceName(language)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    auto catalog = kav::common::MoCatalog::Parse(std::span(
        reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    return catalog.value_or(kav::common::MoCatalog{});
}

std::string SystemLanguage(std::string_view root) {
    std::ifstream in(std::filesystem::path(root) / "etc/default/locale");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("LANG=", 0) != 0) continue;
        std::string value = line.substr(5);
        value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
        // An empty or "C" setting doesn't end the search; a later LANG line can still supply the
        // language.
        if (!CutLocale(value).empty()) return CutLocale(value);
    }
    return "en";
}

}  // namespace kav::envcheck
