#pragma once
// The multi-line text element ("text"): a rich-text document kept by the text editor in the "temp"
// folder (".orvf"), paged into a page pack in the "caches" folder (".txfpic") that the play
// controllers load, with page 1 placed inside the border as the element's PNG for the preview.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "player/model/core/element.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_factory.h"
#include "player/model/text/text_pages.h"

namespace kav::model {

// The type string of multi-line text areas.
inline constexpr std::string_view kTextAreaType = "text";

inline constexpr std::string_view kTextPackExtension = ".txfpic";

class TMText : public TElement {
  public:
    explicit TMText(PagePackBuilder builder = DefaultPagePackBuilder());
    // The same with the id a project file gives.
    explicit TMText(StoredId id, PagePackBuilder builder = DefaultPagePackBuilder());
    ~TMText() override;

    void Close() override { TElement::Close(); }
    void Edit() override;
    // A window of TextBitmap of the inner size: the top one for the editor, the next one down on
    // each call during play.
    QImage GetBitmap(bool onplay) override;

    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;
    void ReadElementres(const std::string& id) override;
    void SaveElementres(const std::string& id) override;
    void deleteElementres(const std::string& id) override;

    // Rebuilds the pack when it is missing or no longer fits the element's geometry, then places its
    // first page into Pngstream.
    void getpngbitmap();
    // Play preparation: its rich text as text pages (the ".txfpic" pack).
    void RequestPagePacks(PagePackSink& sink) const override;
    void RebuildEditPages(std::string_view areaType) override;
    // The edit canvas's preview: a fresh picture at the element's size.
    bool DrawsPreview() const override { return true; }
    QByteArray PreviewPng() override;
    const ElementBackground* PreviewBackground() const override { return &FBackground; }
    // Places `png` turned by Rotate inside the border of a width x height picture in Pngstream.
    void SetGDIPictureModepng(const QImage& png, int32_t width, int32_t height);
    // The element's background under `bitmap` (black keyed out), into Pngstream.
    void SetGDIPictureMode(const QImage& bitmap, int32_t width, int32_t height);
    // The document's first page, aligned by Position, into TextBitmap.
    void showselectindexbmp(int32_t index);

    // The cache copy of the pack: "caches"/<unique id>.txfpic.
    std::filesystem::path PackPath() const;

    // Properties. Alpha and Rotate are this kind's own and hide the base class's pair.
    int32_t Alpha() const { return FTextAlpha; }
    void SetAlpha(int32_t value) { FTextAlpha = value; }
    int32_t Rotate() const override { return FTextRotate; }
    void SetRotate(int32_t value) override { FTextRotate = value; }
    const std::string& RealFileName() const { return FRealFileName; }
    void SetRealFileName(std::string value) { FRealFileName = std::move(value); }
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t value) { FPosition = value; }
    int32_t DocCount() const { return FDocCount; }
    int32_t realwh() const { return frealwh; }
    void Setrealwh(int32_t value) { frealwh = value; }
    ElementBackground& Background() { return FBackground; }
    const ElementBackground& Background() const { return FBackground; }
    const QByteArray& Pngstream() const { return fpngstream; }
    const QImage& TextBitmap() const { return FTextBitmap; }
    void SetTextBitmap(QImage value);
    const QImage& ShowedBmp() const { return FShowedBmp; }
    bool PicEnd() const { return FPicEnd; }

    int32_t CurrentTop = 0;
    int32_t CurrentLeft = 0;

  private:
    std::string ObjectText(bool compare) const;

    PagePackBuilder builder_;
    std::mutex canvasLock_;  // TextBitmap and ShowedBmp while a window is copied
    QImage FTextBitmap;
    std::string FRealFileName;
    ElementBackground FBackground;
    int32_t FDocCount = 0;
    int32_t FPosition = 1;
    int32_t FTextAlpha = 0;
    int32_t FTextRotate = 0;
    int32_t frealwh = 0;
    QByteArray fpngstream;
    QImage FShowedBmp;
    QImage FShowedPng;
    int32_t FCurShowedBmpH = 0;
    bool FPicEnd = false;
};

// Registers the kind under "text".
void RegisterTextKind(ElementFactory& factory);

}  // namespace kav::model
