#pragma once
// The cell table element ("cell"): a table document kept by the cell-table editor in the "temp"
// folder (".orvg"), paged with the table layout into a page pack in the "caches" folder (".txcpic")
// that the picture-and-text controller plays, with page 1 placed inside the border as the
// element's PNG for the preview.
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

// The type string of cell-table areas.
inline constexpr std::string_view kCellAreaType = "cell";

inline constexpr std::string_view kCellPackExtension = ".txcpic";

class TMCell : public TElement {
  public:
    explicit TMCell(PagePackBuilder builder = DefaultPagePackBuilder());
    // The same with the id a project file gives.
    explicit TMCell(StoredId id, PagePackBuilder builder = DefaultPagePackBuilder());
    ~TMCell() override;

    // Play: the next inner-size window down TextBitmap. Editor: the element's full size filled with
    // BkColor, the top window drawn inside the border with black let through.
    QImage GetBitmap(bool onplay) override;

    void SaveElement(std::string& jsonstr) override;
    void SaveElement_compare(std::string& jsonstr) override;
    void ReadElement(const Json& json) override;
    void ReadElementres(const std::string& id) override;
    void SaveElementres(const std::string& id) override;
    void deleteElementres(const std::string& id) override;

    // Does nothing when the table document is missing; otherwise rebuilds the pack when it is missing
    // or no longer fits the geometry and places its first page into Pngstream.
    void getpngbitmap_new();
    // Play preparation: its table as table pages (the ".txcpic" pack).
    void RequestPagePacks(PagePackSink& sink) const override;
    void RebuildEditPages(std::string_view areaType) override;
    // The edit canvas's preview: a fresh picture at the element's size.
    bool DrawsPreview() const override { return true; }
    QByteArray PreviewPng() override;
    const ElementBackground* PreviewBackground() const override { return &FBackground; }
    // The element's background under TextBitmap into Pngstream.
    void getpngbitmap();
    void SetGDIPictureMode(const QImage& bitmap, int32_t width, int32_t height);
    void SetGDIPictureModepng(const QImage& png, int32_t width, int32_t height);
    // The table's first page, centred across and aligned by Position, into TextBitmap.
    void showselectindexbmp(int32_t index);

    std::filesystem::path PackPath() const;

    // Properties. Speed and Alpha are this kind's own; the rotation is the base class's.
    int32_t Speed() const { return FCellSpeed; }
    void SetSpeed(int32_t value) { FCellSpeed = value; }
    int32_t Alpha() const { return FCellAlpha; }
    void SetAlpha(int32_t value) { FCellAlpha = value; }
    const std::string& RealFileName() const { return FRealFileName; }
    void SetRealFileName(std::string value) { FRealFileName = std::move(value); }
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t value) { FPosition = value; }
    int32_t DocCount() const { return FDocCount; }
    ElementBackground& Background() { return FBackground; }
    const ElementBackground& Background() const { return FBackground; }
    const QByteArray& Pngstream() const { return fpngstream; }
    const QImage& TextBitmap() const { return FTextBitmap; }
    void SetTextBitmap(QImage value);
    const QImage& ShowedPic() const { return FShowedPic; }
    void SetShowedPic(QImage value);
    bool PicEnd() const { return FPicEnd; }

  private:
    std::string ObjectText(bool compare) const;

    PagePackBuilder builder_;
    std::mutex canvasLock_;  // TextBitmap and ShowedPic while a window is copied
    QImage FTextBitmap;
    int32_t FCellSpeed = 2;
    QImage FShowedPic;
    int32_t FPosition = 1;
    QImage FShowedPng;
    ElementBackground FBackground;
    std::string FRealFileName;
    int32_t FDocCount = 0;
    int32_t FCellAlpha = 0;
    QByteArray fpngstream;
    int32_t FCurShowedBmpH = 0;
    bool FPicEnd = false;
};

// Registers the kind under "cell".
void RegisterCellKind(ElementFactory& factory);

}  // namespace kav::model
