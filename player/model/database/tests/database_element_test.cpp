/*
 * Checks what a database element writes, what it reads back and when it draws its background. Most
 * tests save an element to JSON, parse the text and read it into a second element, so that writer
 * and reader are tested against each other. Each test makes its TempProgramFolder before any
 * element, because an element without a key file of its own uses the one in the program folder.
 */
#include "player/model/database/database_element.h"

#include <gtest/gtest.h>

#include "common/passwords/password_seal.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

using kav::testing::TempProgramFolder;

const char* kElementId = "{11111111-2222-3333-4444-555555555555}";

// Takes the element by non-const reference because saving can fill its cache of the sealed
// password.
std::string Saved(TMDatabase& element) {
    std::string json;
    element.SaveElement(json);
    return json;
}

TEST(DatabaseElement, NewElementSavesItsDefaults) {
    TempProgramFolder home;
    TMDatabase element;
    // A new element makes its own id, so a fixed one is set to let the whole text be compared. The
    // expected string also pins the order of the keys.
    element.SetUniqulid(kElementId);
    EXPECT_EQ(
        Saved(element),
        "{\"Element_uniquid\":\"{11111111-2222-3333-4444-555555555555}\",\"Element_Parent_Uniqulid\":\"\","
        "\"Element_Name\":\"none\",\"Element_RealName\":\"\",\"Element_Style\":0,"
        "\"Element_DB_ProviderName\":\"\",\"Element_DB_Server\":\"\",\"Element_DB_Username\":\"\","
        "\"Element_DB_Password\":\"\",\"Element_DB_Database\":\"\",\"Element_DB_Port\":0,"
        "\"Element_BBkground\":0,\"Element_BkColor\":3355443,\"Element_BkAlpha\":100,"
        "\"Element_BkPicName\":\"\",\"Element_BkShowMode\":0,\"Element_BkPicShowMode\":0,"
        "\"Element_BklomaraA\":1,\"Element_BklomaraB\":1,\"Element_BkGradientStyle\":1,"
        "\"Element_BkGradientA\":255,\"Element_BkGradientB\":38899,\"Element_BkGradientC\":65535,"
        "\"Element_BkGradientD\":65280,\"Element_BkGradientE\":16776960,\"Element_BkGradientF\":16711680,"
        "\"Element_BkGradientG\":16711935,\"Element_Stunt\":0,\"Element_Direction\":0,"
        "\"Element_Speed\":2,\"Element_Position\":1,\"Element_Interval\":10}");
    EXPECT_EQ(element.EType(), "database");
    EXPECT_TRUE(element.GetBitmap(true).isNull());
    EXPECT_TRUE(element.GetBitmap(false).isNull());
}

TEST(DatabaseElement, PasswordIsNeverSavedInClearAndReadsBack) {
    TempProgramFolder home;
    // The second password has quotes, a backslash and letters outside ASCII, so it would show
    // damage done by JSON escaping or by the sealing on the way out and back.
    const std::string passwords[] = {"s3cret!", "pässwörd \"quoted\" \\", "Zq9#"};
    for (const std::string& password : passwords) {
        TMDatabase a;
        a.FProviderName = "MySQL";
        a.FServer = "db.local";
        a.FUsername = "reader";
        a.FPassword = password;
        a.FDatabase = "signage";
        a.FPort = 3306;
        const std::string text = Saved(a);
        EXPECT_EQ(text.find(password), std::string::npos) << password;
        const std::string stored = Json::parse(text)["Element_DB_Password"];
        EXPECT_TRUE(kav::common::PasswordSealer::IsSealed(stored)) << stored;
        // The second save finds the password unchanged and takes the sealed text from the cache.
        EXPECT_EQ(Saved(a), text) << "an unchanged password saves the same text";

        TMDatabase b;
        b.ReadElement(Json::parse(text));
        EXPECT_EQ(b.FPassword, password);
        EXPECT_FALSE(b.PasswordUnreadable());
        EXPECT_EQ(b.FServer, "db.local");
        EXPECT_EQ(b.FPort, 3306);
        // This element never sealed the password itself: equal text shows that ReadElement kept
        // the sealed form from the file.
        EXPECT_EQ(Saved(b), text);
    }
}

TEST(DatabaseElement, ChangedPasswordIsSealedAgain) {
    TempProgramFolder home;
    TMDatabase element;
    element.FPassword = "one";
    const std::string first = Json::parse(Saved(element))["Element_DB_Password"];
    // Set directly on the field, with no call to tell the element, so only the comparison in
    // StoredPassword can notice that the cached text is out of date.
    element.FPassword = "two";
    const std::string second = Json::parse(Saved(element))["Element_DB_Password"];
    EXPECT_NE(first, second);
    TMDatabase back;
    // The object holds just the password, so this also shows that reading copes when the other
    // keys are absent.
    back.ReadElement(Json::parse("{\"Element_DB_Password\":\"" + second + "\"}"));
    EXPECT_EQ(back.FPassword, "two");
}

TEST(DatabaseElement, OlderProjectWithClearPasswordStillOpens) {
    TempProgramFolder home;
    TMDatabase element;
    element.ReadElement(Json::parse(
        R"({"Element_uniquid":"{11111111-2222-3333-4444-555555555555}","Element_DB_ProviderName":"SQL Server",)"
        R"("Element_DB_Server":"10.0.0.5","Element_DB_Username":"sa","Element_DB_Password":"legacy-pass",)"
        R"("Element_DB_Database":"shop","Element_DB_Port":1433,"Element_Style":2})"));
    // Text that does not have the sealed form is taken as the password itself.
    EXPECT_EQ(element.FPassword, "legacy-pass");
    EXPECT_EQ(element.FProviderName, "SQL Server");
    EXPECT_EQ(element.FDbSourceType, 2);
    EXPECT_EQ(element.FPosition, 1) << "a missing position reads as 1";
    // A missing speed reads as 0, not as the 2 that the constructor sets: reading replaces
    // defaults instead of keeping them.
    EXPECT_EQ(element.Speed(), 0);
    const std::string resaved = Saved(element);
    // Reading a clear password leaves the cache empty, so this save has to seal it.
    EXPECT_EQ(resaved.find("legacy-pass"), std::string::npos) << "saving again seals it";
}

TEST(DatabaseElement, PasswordSealedByAnotherInstallationReadsEmpty) {
    TempProgramFolder home;
    kav::testing::TempDir other;
    // Its own key file, in a separate folder, stands for the other installation. The element that
    // reads below uses the default key file and so cannot open the text.
    TMDatabase foreign(other / "other.key");
    foreign.FPassword = "elsewhere";
    const std::string text = Saved(foreign);
    TMDatabase here;
    here.ReadElement(Json::parse(text));
    // The flag is what tells this case from a project whose password is really empty, as both read
    // as "".
    EXPECT_TRUE(here.PasswordUnreadable());
    EXPECT_EQ(here.FPassword, "");
}

TEST(DatabaseElement, ProviderNameIsWrittenUnescaped) {
    TempProgramFolder home;
    TMDatabase element;
    element.FProviderName = "Oracle 数据库";
    element.FServer = "服务器";
    const std::string text = Saved(element);
    EXPECT_NE(text.find("\"Element_DB_ProviderName\":\"Oracle 数据库\""), std::string::npos);
    EXPECT_NE(text.find("\"Element_DB_Server\":\"\\u670D\\u52A1\\u5668\""), std::string::npos);
    TMDatabase back;
    back.ReadElement(Json::parse(text));
    EXPECT_EQ(back.FProviderName, "Oracle 数据库");
}

TEST(DatabaseElement, BackgroundPictureOnlyWithALayoutFile) {
    TempProgramFolder home;
    TMDatabase element;
    element.SetWidth(40);
    element.SetHeight(20);
    element.SetBorderWith(2);
    element.FBackground.FBkground = true;
    element.FBackground.FBkShowMode = 4;
    // The red check at the end shows that this colour has red in its lowest byte.
    element.FBackground.FBkColor = 0x0000FF;
    element.FRealFileName = (home / "temp" / "missing.odbf").string();
    element.getpngbitmap_new();
    // With no layout file the method returns before composing, so the stream of this new element
    // is still empty.
    EXPECT_TRUE(element.Pngstream().isEmpty());

    std::filesystem::create_directories(home / "temp");
    // Only the presence of the file matters here, as getpngbitmap_new does not read its content.
    kav::testing::WriteFileText(home / "temp" / "layout.odbf", "{}");
    element.FRealFileName = (home / "temp" / "layout.odbf").string();
    element.getpngbitmap_new();
    // The content picture is smaller by the border on each side, 40 - 2 * 2 by 20 - 2 * 2, while
    // the PNG below has the element's full size.
    EXPECT_EQ(element.ShowedPic().size(), QSize(36, 16));
    QImage png;
    ASSERT_TRUE(png.loadFromData(element.Pngstream(), "PNG"));
    EXPECT_EQ(png.size(), QSize(40, 20));
    // This pixel lies well inside the border, where the blank content was filled with black. If
    // that were drawn as it is, red would be 0 and not 255.
    const QRgb middle = png.convertToFormat(QImage::Format_ARGB32).pixel(20, 10);
    EXPECT_EQ(qRed(middle), 255);
    EXPECT_EQ(qAlpha(middle), 255) << "the blank content lets the background through";
}

}  // namespace
}  // namespace kav::model
