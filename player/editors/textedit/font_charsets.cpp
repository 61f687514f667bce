#include "player/editors/textedit/font_charsets.h"

#include <QFontDatabase>
#include <QList>

#include <algorithm>
#include <array>

#include "platform/win/gettext.h"

namespace kav::editors::textedit {

namespace {

constexpr std::array<TCharSetRec, 19> kCharsets = {{
    {"ANSI_CHARSET", 0},          {"DEFAULT_CHARSET", 1},      {"SYMBOL_CHARSET", 2},
    {"SHIFTJIS_CHARSET", 128},    {"HANGEUL_CHARSET", 129},    {"GB2312_CHARSET", 134},
    {"CHINESEBIG5_CHARSET", 136}, {"OEM_CHARSET", 255},        {"JOHAB_CHARSET", 130},
    {"HEBREW_CHARSET", 177},      {"ARABIC_CHARSET", 178},     {"GREEK_CHARSET", 161},
    {"TURKISH_CHARSET", 162},     {"VIETNAMESE_CHARSET", 163}, {"THAI_CHARSET", 222},
    {"EASTEUROPE_CHARSET", 238},  {"RUSSIAN_CHARSET", 204},    {"MAC_CHARSET", 77},
    {"BALTIC_CHARSET", 186},
}};

// The charset numbers a writing system of the font stands for.
std::vector<int32_t> CharsetsOf(QFontDatabase::WritingSystem system) {
    switch (system) {
        case QFontDatabase::Latin:
            return {0, 162, 238, 186};
        case QFontDatabase::Greek:
            return {161};
        case QFontDatabase::Cyrillic:
            return {204};
        case QFontDatabase::Hebrew:
            return {177};
        case QFontDatabase::Arabic:
            return {178};
        case QFontDatabase::Thai:
            return {222};
        case QFontDatabase::Vietnamese:
            return {163};
        case QFontDatabase::SimplifiedChinese:
            return {134};
        case QFontDatabase::TraditionalChinese:
            return {136};
        case QFontDatabase::Japanese:
            return {128};
        case QFontDatabase::Korean:
            return {129};
        case QFontDatabase::Symbol:
            return {2};
        default:
            return {};
    }
}

}  // namespace

std::span<const TCharSetRec> CharsetTable() {
    return kCharsets;
}

QString CharsetName(int32_t number) {
    for (const TCharSetRec& rec : kCharsets)
        if (rec.number == number) return QString::fromLatin1(rec.name);
    return QString::fromStdString(win::_("Unknown charset %1")).arg(number);
}

std::vector<int32_t> FontCharsets(const QString& family) {
    std::vector<int32_t> offered;
    for (QFontDatabase::WritingSystem system : QFontDatabase::writingSystems(family))
        for (int32_t number : CharsetsOf(system))
            offered.push_back(number);
    std::vector<int32_t> charsets;
    for (const TCharSetRec& rec : kCharsets)
        if (std::find(offered.begin(), offered.end(), rec.number) != offered.end())
            charsets.push_back(rec.number);
    if (charsets.empty()) charsets.push_back(0);
    return charsets;
}

int SelectedCharsetIndex(const std::vector<int32_t>& charsets, int32_t charsetint) {
    if (charsetint == kDefaultCharset) return 0;
    const auto it = std::find(charsets.begin(), charsets.end(), charsetint);
    return it == charsets.end() ? 0 : static_cast<int>(it - charsets.begin());
}

}  // namespace kav::editors::textedit
