/*
 * Keeps the effect's still picture in a side file and composes the element's PNG from it.
 * getpngbitmap takes the path from PicturePath, has RenderFlashTextFile make the file when it is
 * absent, and passes it to SetGDIPictureMode, which fills fpngstream; PreviewPng runs that whole
 * path and returns the result. Saving and reading go through the shared head of the text kinds
 * plus four integer keys.
 */
#include "player/model/flashtext/flash_text_element.h"

#include "platform/win/gettext.h"
#include "player/model/core/project_json.h"
#include "player/model/core/side_files.h"
#include "player/model/flashtext/render_flash_text.h"
#include "player/model/text/text_pages.h"

namespace kav::model {

TMFlashText::TMFlashText() : TMFlashText(StoredId{NewUniqueId()}) {}

// The other constructor ends here too, so these defaults are set in one place. Direction and stunt
// stay as the base class leaves them.
TMFlashText::TMFlashText(StoredId id) : TElement(std::move(id)) {
    ElementType = kFlashTextAreaType;
    FSpeed = 0;
    FInterval = 1;
}

TMFlashText::~TMFlashText() {
    Close();
}

QImage TMFlashText::GetBitmap(bool /*onplay*/) {
    return {};
}

std::filesystem::path TMFlashText::PicturePath() const {
    return CacheSideFile(Funiqulid, kFlashPictureExtension);
}

// Of the element's values only the id goes into the path, so a changed effect, size or list file
// does not replace a picture already there; deleteElementres has to remove it first. Border,
// rotation and background are applied on every call and need no new picture.
void TMFlashText::getpngbitmap() {
    const std::filesystem::path picture = PicturePath();
    std::error_code error;
    if (!std::filesystem::exists(picture, error)) {
        kav::foundation::Out_FlashInfo info;
        info.stunt = FStunt;
        info.outfile = picture.string();
        RenderFlashTextFile(FRealFileName, FWidth, FHeight, info);
    }
    SetGDIPictureMode(picture, FWidth, FHeight);
}

void TMFlashText::SetGDIPictureMode(const std::filesystem::path& file, int32_t width, int32_t height) {
    // The suffix names no image format, so Qt goes by the contents. A missing or unreadable file
    // gives a null image, which is how a failed rendering arrives here.
    const QImage content(QString::fromStdString(file.string()));
    fpngstream = ComposeElementPng(content, width, height, FBorderWith, FFlashRotate, FBackground);
}

std::string TMFlashText::ObjectText(bool compare) const {
    JsonObjectWriter w;
    WriteTextKindHead(w, *this, compare, FRealFileName, FBackground);
    w.Int("Element_Direction", FDirection)
        .Int("Element_Stunt", FStunt)
        .Int("Element_Speed", FSpeed)
        .Int("Element_Interval", FInterval);
    return w.Finish();
}

void TMFlashText::SaveElement(std::string& jsonstr) {
    jsonstr = ObjectText(false);
}

void TMFlashText::SaveElement_compare(std::string& jsonstr) {
    jsonstr = ObjectText(true);
}

// Missing keys are read as 0, not as the constructor's values: an empty object leaves FInterval at
// 0 instead of 1.
void TMFlashText::ReadElement(const Json& json) {
    ReadTextKindHead(json, *this, FRealFileName, FBackground);
    FDirection = ReadInt(json, "Element_Direction");
    FStunt = ReadInt(json, "Element_Stunt");
    FSpeed = ReadInt(json, "Element_Speed");
    FInterval = ReadInt(json, "Element_Interval");
}

void TMFlashText::SaveElementres(const std::string& id) {
    SaveKindSideFile(id, Funiqulid, kFlashPictureExtension);
}

void TMFlashText::ReadElementres(const std::string& id) {
    RestoreKindSideFile(id, Funiqulid, kFlashPictureExtension);
}

void TMFlashText::deleteElementres(const std::string& id) {
    DeleteKindSideFile(id, Funiqulid, kFlashPictureExtension);
}

QByteArray TMFlashText::PreviewPng() {
    getpngbitmap();
    return Pngstream();
}

void RegisterFlashTextKind(ElementFactory& factory) {
    // The creator passes the given id on, so no new one is generated.
    factory.Register(std::string(kFlashTextAreaType),
                     {.number = 16,
                      .displayName = kav::win::N_("Vodiv Aver"),
                      .contentInFiles = true,
                      .picture = AreaPicture::Element,
                      .ownBackground = true,
                      .drawnPicture = DrawnPicture::OverBackground,
                      .contentExtension = ".ofxt",
                      .previewExtensions = {std::string(kFlashPictureExtension)}},
                     [](StoredId id) { return std::make_unique<TMFlashText>(std::move(id)); });
}

}  // namespace kav::model
