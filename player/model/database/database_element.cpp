/*
 * Holds a database element's settings and moves them between the public fields and the project's
 * JSON object. Both save methods go through ObjectText, which gets the password from
 * StoredPassword; ReadElement does the reverse. The two share a cache of the sealed text and the
 * clear password it belongs to, which has to change as a pair. Apart from that, getpngbitmap_new
 * composes the preview's background through SetGDIPictureMode.
 */
#include "player/model/database/database_element.h"

#include "common/passwords/password_seal.h"
#include "platform/win/gettext.h"
#include "player/model/core/project_json.h"

namespace kav::model {

TMDatabase::TMDatabase(std::optional<std::filesystem::path> keyFile)
    : TMDatabase(StoredId{NewUniqueId()}, std::move(keyFile)) {}

TMDatabase::TMDatabase(StoredId id, std::optional<std::filesystem::path> keyFile)
    : TElement(std::move(id)), keyFile_(std::move(keyFile)) {
    ElementType = kDatabaseAreaType;
    FDirection = 0;
    FSpeed = 2;
    FInterval = 10;
}

std::filesystem::path TMDatabase::KeyFile() const {
    return keyFile_ ? *keyFile_ : kav::common::DefaultPasswordKeyFile();
}

QImage TMDatabase::GetBitmap(bool /*onplay*/) {
    return {};
}

void TMDatabase::getpngbitmap_new() {
    std::error_code error;
    // The error code overload makes a bad path count as missing instead of throwing. Returning
    // here leaves the picture and PNG of an earlier call as they were.
    if (FRealFileName.empty() || !std::filesystem::is_regular_file(FRealFileName, error)) return;
    int32_t w = FWidth, h = FHeight;
    // The border takes its width on both sides: 40 by 20 with a border of 2 leaves 36 by 16, or 16
    // by 36 once swapped for rotation 2 or 3.
    if (FBorderWith > 0) {
        w -= 2 * FBorderWith;
        h -= 2 * FBorderWith;
    }
    if (FRotate == 2 || FRotate == 3) std::swap(w, h);
    // A size of zero would give a null image, so a border that eats up the whole area still leaves
    // one pixel.
    FShowedPic = QImage(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    FShowedPic.fill(Qt::black);
    SetGDIPictureMode(FShowedPic, FWidth, FHeight);
}

void TMDatabase::SetGDIPictureMode(const QImage& Filebmp, int32_t BmpWidth, int32_t Bmpheight) {
    fpngstream = ComposeElementPng(Filebmp, BmpWidth, Bmpheight, FBorderWith, FRotate, FBackground);
}

std::string TMDatabase::StoredPassword() {
    if (FPassword.empty()) return {};
    // FPassword is public and may change without notice, so the cache is checked by comparing:
    // after "one" becomes "two", sealedFor_ no longer matches and the password is sealed anew.
    if (sealed_.empty() || sealedFor_ != FPassword) {
        const kav::common::PasswordSealer sealer(KeyFile());
        sealed_ = sealer.Seal(FPassword);
        sealedFor_ = FPassword;
    }
    return sealed_;
}

std::string TMDatabase::ObjectText(bool compare) {
    JsonObjectWriter w;
    WriteIdentityBlock(w, *this, compare);
    // The order of these calls is the order of the keys in the saved text, which the tests compare
    // as a whole.
    w.Text("Element_RealName", FRealFileName)
        .Int("Element_Style", FDbSourceType)
        .RawText("Element_DB_ProviderName", FProviderName)
        .Text("Element_DB_Server", FServer)
        .Text("Element_DB_Username", FUsername)
        .Text("Element_DB_Password", StoredPassword())
        .Text("Element_DB_Database", FDatabase)
        .Int("Element_DB_Port", FPort);
    WriteBackgroundBlock(w, FBackground);
    WriteEffectBlock(w, *this, FSpeed, FPosition);
    return w.Finish();
}

void TMDatabase::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMDatabase::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

void TMDatabase::ReadElement(const Json& json) {
    FDbSourceType = ReadInt(json, "Element_Style");
    ReadIdentityBlock(json, *this);
    ReadBackgroundBlock(json, FBackground);
    FRealFileName = ReadText(json, "Element_RealName");
    ReadEffectBlock(json, *this, FSpeed, FPosition);
    FProviderName = ReadText(json, "Element_DB_ProviderName");
    FServer = ReadText(json, "Element_DB_Server");
    FUsername = ReadText(json, "Element_DB_Username");
    FDatabase = ReadText(json, "Element_DB_Database");
    FPort = ReadInt(json, "Element_DB_Port");

    const std::string stored = ReadText(json, "Element_DB_Password");
    FPasswordUnreadable = false;
    // Dropped before any return below, so that no sealed text from an earlier read outlives it.
    sealed_.clear();
    sealedFor_.clear();
    if (!kav::common::PasswordSealer::IsSealed(stored)) {
        FPassword = stored;  // an older project's clear value; sealed when the project is saved again
        return;
    }
    std::optional<std::string> clear;
    try {
        clear = kav::common::PasswordSealer(KeyFile()).Open(stored);
    } catch (const std::exception&) {
        // No usable key file: the password cannot be opened.
    }
    // Keeping the file's own sealed text lets an unchanged project save the same text again. A key
    // that does not fit and a thrown error both end in the else branch.
    if (clear) {
        FPassword = *clear;
        sealed_ = stored;
        sealedFor_ = *clear;
    } else {
        FPassword.clear();
        FPasswordUnreadable = true;
    }
}

void RegisterDatabaseKind(ElementFactory& factory) {
    // The creator passes only the id, so elements made by the factory use the default key file.
    factory.Register(std::string(kDatabaseAreaType),
                     {.number = 9,
                      .displayName = kav::win::N_("Database"),
                      .contentInFiles = true,
                      .picture = AreaPicture::Element,
                      .ownBackground = true,
                      .drawnPicture = DrawnPicture::OverBackground,
                      .contentExtension = ".odbf"},
                     [](StoredId id) { return std::make_unique<TMDatabase>(std::move(id)); });
}

}  // namespace kav::model
