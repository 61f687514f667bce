#include "player/mainwindow/languages/languages.h"

#include <gtest/gtest.h>

#include <QString>

#include <clocale>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/gettext.h"
#include "player/foundation/shared/flash_text_types.h"
#include "player/mainwindow/tree/tree_popup.h"

namespace kav::mainwindow {
namespace {

TEST(LanguageTableTest, SeventeenItemsNumberedByTheirTag) {
    const auto& table = LanguageTable();
    for (int32_t i = 0; i < kLanguageCount; ++i)
        EXPECT_EQ(table[static_cast<std::size_t>(i)].id, i);
    EXPECT_EQ(table[2].code, "zh_cn");
    EXPECT_EQ(table[16].menuItem, "Language_Turkish");
    EXPECT_EQ(table[0].code, "");
}

TEST(LanguageIdTest, ExactIdentifiersOnly) {
    const std::pair<int32_t, int32_t> cases[] = {{1028, 3},  {1031, 10}, {1033, 1},  {1034, 11}, {1036, 6},
                                                 {1041, 5},  {1042, 4},  {1046, 12}, {1049, 7},  {1050, 15},
                                                 {1054, 8},  {1055, 16}, {1066, 13}, {1087, 14}, {2052, 2},
                                                 {14337, 9}, {3082, 1},  {2070, 1},  {0, 1}};
    for (const auto& [lcid, id] : cases)
        EXPECT_EQ(LanguageIdOfLcid(lcid), id) << lcid;
}

TEST(LanguageIdTest, PosixLocaleNames) {
    EXPECT_EQ(LanguageIdOfLcid(LcidOfLocale("de_DE.UTF-8")), 10);
    EXPECT_EQ(LanguageIdOfLcid(LcidOfLocale("zh_TW")), 3);
    EXPECT_EQ(LanguageIdOfLcid(LcidOfLocale("zh_CN.GB18030")), 2);
    EXPECT_EQ(LanguageIdOfLcid(LcidOfLocale("pt_PT.UTF-8")), 1);
    EXPECT_EQ(LanguageIdOfLcid(LcidOfLocale("C")), 1);
}

TEST(WelcomePictureTest, ChineseForBothChineseLanguages) {
    EXPECT_EQ(WelcomePictureName(2), "Bmp_welcome_cn");
    EXPECT_EQ(WelcomePictureName(3), "Bmp_welcome_cn");
    EXPECT_EQ(WelcomePictureName(1), "Bmp_welcome_en");
    EXPECT_EQ(WelcomePictureName(10), "Bmp_welcome_en");
}

class RecordingLanguageView : public LanguageView {
  public:
    void SetLanguageChecked(int32_t id, bool checked) override { checks[id] = checked; }
    void Retranslate(int32_t id) override { retranslated.push_back(id); }
    void SaveLanguageId(int32_t id) override { saved.push_back(id); }
    std::vector<int32_t> Checked() const {
        std::vector<int32_t> out;
        for (const auto& [id, on] : checks)
            if (on) out.push_back(id);
        return out;
    }
    std::map<int32_t, bool> checks;
    std::vector<int32_t> retranslated, saved;
};

TEST(LanguageSwitcherTest, AutomaticChoiceStoresTheDetectedLanguage) {
    RecordingLanguageView view;
    std::vector<std::string> catalogs;
    LanguageSwitcher switcher(
        view, [] { return LanguageIdOfLcid(1031); },
        [&](std::string_view code) { catalogs.emplace_back(code); });
    EXPECT_EQ(switcher.uselanguages(0), 10);
    EXPECT_EQ(view.Checked(), std::vector<int32_t>{10});
    EXPECT_EQ(catalogs, std::vector<std::string>{"de"});
    EXPECT_EQ(switcher.L_LanguageClick(2), 2);
    EXPECT_EQ(view.Checked(), std::vector<int32_t>{2});
    EXPECT_EQ(view.saved, std::vector<int32_t>{2});
    EXPECT_EQ(switcher.L_LanguageClick(0), 10);  // "Automatic" never stays checked nor stored as 0
    EXPECT_EQ(view.Checked(), std::vector<int32_t>{10});
    EXPECT_EQ(view.saved.back(), 10);
    EXPECT_EQ(switcher.uselanguages(42), 10);  // out of range counts as automatic
}

TEST(LanguageCatalogTest, EveryLanguageTranslatesTheMenuTitles) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    std::map<std::string, std::string> seen;
    for (const LanguageEntry& entry : LanguageTable()) {
        if (entry.id == 0) continue;
        SelectCatalogLanguage(entry.code);
        const std::string file = kav::win::Translate("File(&F)");
        if (entry.id == 1) {
            EXPECT_EQ(file, "File(&F)");
        } else {
            EXPECT_NE(file, "File(&F)") << entry.code;
        }
        seen[std::string(entry.code)] = file;
    }
    EXPECT_EQ(seen["de"], "Datei(&F)");
    EXPECT_EQ(seen["zh_cn"], "文件(&F)");
    SelectCatalogLanguage("en");
}

// A program started without a locale (LANG unset: the plain C locale, under which gettext reads no
// catalog) still switches, each switch shows the new language's texts rather than those looked up
// before, and the configuration library's catalog answers for the texts of its windows.
TEST(LanguageCatalogTest, SwitchesUnderTheCLocaleAndReachesTheLibraryCatalog) {
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    kav::win::AddTranslationDomain("tunora", KAV_LOCALE_DIR);
    const struct {
        std::string_view code;
        std::string program;  // a text of the main program's catalog
        std::string library;  // a text of the library's catalog only
    } cases[] = {
        {"zh_cn", "语言(&L)", "查找接收卡"},
        {"zh_tw", "語言(&L)", "搜尋接收卡"},
        {"ja", "言語(&L)", "受信カードを検索"},
        {"ar", "اللغات(&L)", "البحث عن بطاقة الاستقبال"},
        {"en", "Languages(&L)", "Search receiver card"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code));
        SelectCatalogLanguage(c.code);
        EXPECT_EQ(kav::win::Translate("Languages(&L)"), c.program);
        EXPECT_EQ(kav::win::Translate("Search receiver card"), c.library);
        EXPECT_EQ(kav::win::Translate("A text no catalog holds"), "A text no catalog holds");
    }
    EXPECT_EQ(kav::win::Translate(""), "");  // never the catalog's header
}

// A library's windows take the library's own words where both catalogs hold a text in different senses:
// the player's menus open a file ("Open" as a verb), the video processor's pages show an image's state.
// Outside the scope, and for texts the library does not translate, the player's words stand.
TEST(LanguageCatalogTest, LibraryWindowsTakeTheLibrarysOwnWords) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    kav::win::AddTranslationDomain("tunora", KAV_LOCALE_DIR);
    SelectCatalogLanguage("ru");
    EXPECT_EQ(kav::win::Translate("Open"), "Открыть");
    {
        const kav::win::PreferredTextDomain library("tunora");
        EXPECT_EQ(kav::win::Translate("Open"), "Вкл.");
        EXPECT_EQ(kav::win::Translate("Close"), "Выкл.");
        EXPECT_EQ(kav::win::Translate("Languages(&L)"), "Языки(&L)")
            << "a text only the player's catalog holds";
        EXPECT_EQ(kav::win::Translate("A text no catalog holds"), "A text no catalog holds");
    }
    EXPECT_EQ(kav::win::Translate("Open"), "Открыть");
    SelectCatalogLanguage("en");
}

// The video processor console's device name while none is connected is a value of its profile that
// the name box shows through the library's catalog: no language shows it in English.
TEST(LanguageCatalogTest, UnconnectedVideoProcessorNameIsTranslatedInEveryLanguage) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    kav::win::AddTranslationDomain("tunora", KAV_LOCALE_DIR);
    for (const LanguageEntry& entry : LanguageTable()) {
        if (entry.id <= 1) continue;  // automatic and English
        SelectCatalogLanguage(entry.code);
        EXPECT_NE(kav::win::Translate("Unconnected"), "Unconnected") << entry.code;
    }
    SelectCatalogLanguage("ja");
    EXPECT_EQ(kav::win::Translate("Unconnected"), "未接続");
    SelectCatalogLanguage("en");
}

// Texts kept in tables and shown through `_()` where they are used (the program tree's pop-up menu,
// the clock frame's captions, the timed power labels, the canvas menu, the weather index names) reach
// every catalog: no language shows them in English.
TEST(LanguageCatalogTest, TableKeptTextsAreTranslatedInEveryLanguage) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    std::vector<std::string> keys = {
        "3/6/9 Hour Point", "Hour Point",       "Minute Point",   "Circle",        "Heavenly Stems",
        "Timing Power On",  "Timing Power Off", "Bring to Front", "Control panel", "Morning exerciseIndex"};
    for (const ZoneMenuItem& item : ZoneMenuItems())
        if (!item.caption.empty() && item.caption != "VCD/DVD") keys.emplace_back(item.caption);
    for (const LanguageEntry& entry : LanguageTable()) {
        if (entry.id <= 1) continue;  // automatic and English
        SelectCatalogLanguage(entry.code);
        for (const std::string& key : keys)
            EXPECT_NE(kav::win::Translate(key.c_str()), key) << entry.code;
    }
    SelectCatalogLanguage("de");
    EXPECT_EQ(kav::win::Translate("Play Current Screen"), "Aktuellen Bildschirm abspielen");
    EXPECT_EQ(kav::win::Translate("Morning exerciseIndex"), "Morgensport-Index");
    SelectCatalogLanguage("ja");
    EXPECT_EQ(kav::win::Translate("Set Urgent Program"), "緊急放送番組に設定");
    SelectCatalogLanguage("en");
    EXPECT_EQ(kav::win::Translate("Morning exerciseIndex"), "Morning exerciseIndex");
}

// The art text's effect menu shows "Stroke&Shadow font" with its "&" as the mnemonic mark, which the
// menu hides: no translation may join two words with it, or the menu shows them run together
// ("Konturlugölgeli").
TEST(LanguageCatalogTest, MnemonicMarkNeverJoinsTwoWords) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    for (const LanguageEntry& entry : LanguageTable()) {
        if (entry.id <= 1) continue;  // automatic and English, whose text is the key
        SCOPED_TRACE(std::string(entry.code));
        SelectCatalogLanguage(entry.code);
        const QString shown = QString::fromStdString(kav::win::Translate("Stroke&Shadow font"));
        EXPECT_NE(shown, "Stroke&Shadow font");
        for (qsizetype at = shown.indexOf('&'); at > 0 && at + 1 < shown.size();
             at = shown.indexOf('&', at + 1))
            EXPECT_FALSE(shown[at - 1].isLetter() && shown[at + 1].isLetter()) << shown.toStdString();
    }
    SelectCatalogLanguage("en");
}

// The flash-text editor's effect list shows its keys ("FW_3d", "FW_pour appear under") through the
// catalog: every language, English included, gives each effect a name of its own, never the key.
TEST(LanguageCatalogTest, FlashEffectKeysHaveDistinctNamesInEveryLanguage) {
    kav::win::InitTranslations("kavrinova", KAV_LOCALE_DIR);
    for (const LanguageEntry& entry : LanguageTable()) {
        if (entry.id == 0) continue;  // automatic
        SCOPED_TRACE(std::string(entry.code));
        SelectCatalogLanguage(entry.code);
        std::set<std::string> shown;
        for (std::string_view key : kav::foundation::FlashEffectNames()) {
            const std::string name = kav::win::Translate(std::string(key).c_str());
            EXPECT_FALSE(name.empty() || name.starts_with("FW_")) << key << " -> " << name;
            shown.insert(name);
        }
        EXPECT_EQ(shown.size(), kav::foundation::FlashEffectNames().size());
    }
    const struct {
        std::string_view code, key, name;
    } cases[] = {
        {"en", "FW_3d", "3D"},
        {"en", "FW_pour appear under", "Pour in from below"},
        {"en", "FW_aeparation", "Separate"},
        {"zh_cn", "FW_spirals", "螺旋"},
        {"ar", "FW_rainbow", "قوس قزح"},
        {"de", "FW_foleing show", "Entfalten"},
    };
    for (const auto& c : cases) {
        SelectCatalogLanguage(c.code);
        EXPECT_EQ(kav::win::Translate(std::string(c.key).c_str()), c.name) << c.code;
    }
    SelectCatalogLanguage("en");
}

TEST(LanguageTableTest, OnlyArabicIsWrittenRightToLeft) {
    for (const LanguageEntry& entry : LanguageTable())
        EXPECT_EQ(IsRightToLeft(entry.id), entry.code == "ar") << entry.code;
}

}  // namespace
}  // namespace kav::mainwindow
