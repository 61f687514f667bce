#pragma once
// The single-line scrolling text element of the horizontal ("singletext") and vertical
// ("singletextvti") areas: a rich-text document (".orvs") laid out as one long line and cut into
// pages of the inner size in a page pack (".txspic"), or, for older projects, a plain text file in
// the element's own font. The element gives the scrolling controllers their pack, the preview its
// PNG and the editor frames the whole strip as a bitmap.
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

inline constexpr std::string_view kSingleLinePackExtension = ".txspic";
// The area type strings the kind registers: the horizontal and the vertical line.
inline constexpr std::string_view kSingleLineAreaType = "singletext";
inline constexpr std::string_view kVerticalLineAreaType = "singletextvti";

// Font of the plain-text kind; colour as a blue-green-red value.
struct SingleLineFont {
    std::string name = "宋体";
    int32_t size = 9;  // points
    int32_t color = 0xFFFFFF;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const SingleLineFont&) const = default;
};

class TMSingleLine : public TElement {
  public:
    explicit TMSingleLine(PagePackBuilder builder = DefaultPagePackBuilder());
    // The same with the id a project file gives.
    explicit TMSingleLine(StoredId id, PagePackBuilder builder = DefaultPagePackBuilder());

    // A window of the strip of the inner size: the left one for the editor, the next one to the
    // right on each call during play.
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
    // Play preparation: its line as single-line pages (the ".txspic" pack).
    void RequestPagePacks(PagePackSink& sink) const override;
    // Only in a horizontal area: the vertical one keeps its pack.
    void RebuildEditPages(std::string_view areaType) override;
    // The edit canvas's preview: a fresh picture at the element's size.
    bool DrawsPreview() const override { return true; }
    QByteArray PreviewPng() override;
    const ElementBackground* PreviewBackground() const override { return &FBackground; }
    // Places `png` inside the border of a width x height picture in Pngstream: turned a quarter
    // clockwise first when `vertical`, then by Rotate.
    void SetGDIPictureModepng(bool vertical, const QImage& png, int32_t width, int32_t height);
    // The element's background under `bitmap` (black keyed out), into Pngstream.
    void SetGDIPictureMode(const QImage& bitmap, int32_t width, int32_t height);
    // The plain text file FileName in TextFont as one strip into TextBitmap (nothing when the file
    // does not exist).
    void getTextParam();
    // The rich-text document as one strip, aligned by Position, into TextBitmap.
    void showselectindexbmp(int32_t index);
    // `bitmap` turned by any angle in degrees about its centre; pixels that fall outside the source
    // take `colour` (red, green and blue from its low bytes, the top byte as alpha).
    static QImage CreateRotatedBitmap(const QImage& bitmap, uint32_t colour, double angle);

    std::filesystem::path PackPath() const;

    // Properties. Alpha, Rotate, Direction, Speed and FileName are this kind's own and hide the base
    // class's fields of the same names.
    int32_t Alpha() const { return FLineAlpha; }
    void SetAlpha(int32_t value) { FLineAlpha = value; }
    int32_t Rotate() const override { return FLineRotate; }
    void SetRotate(int32_t value) override { FLineRotate = value; }
    int32_t Direction() const { return FLineDirection; }
    void SetDirection(int32_t value) { FLineDirection = value; }
    int32_t Speed() const { return FLineSpeed; }
    void SetSpeed(int32_t value) { FLineSpeed = value; }
    const std::string& FileName() const { return FLineFileName; }
    void SetFileName(std::string value) { FLineFileName = std::move(value); }
    const std::string& RealFileName() const { return FRealFileName; }
    void SetRealFileName(std::string value) { FRealFileName = std::move(value); }
    int32_t FileStyle() const { return FFileStyle; }
    void SetFileStyle(int32_t value) { FFileStyle = value; }
    const std::string& FileKind() const { return FFileKind; }
    void SetFileKind(std::string value) { FFileKind = std::move(value); }
    bool Vertical() const { return FVertical; }
    void SetVertical(bool value) { FVertical = value; }
    bool AllConnet() const { return FAllConnet; }
    void SetAllConnet(bool value) { FAllConnet = value; }
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t value) { FPosition = value; }
    const std::string& Speed_extent() const { return FSpeedextent; }
    void SetSpeed_extent(std::string value) { FSpeedextent = std::move(value); }
    SingleLineFont& TextFont() { return FTextFont; }
    const SingleLineFont& TextFont() const { return FTextFont; }
    int32_t DocCount() const { return FDocCount; }
    ElementBackground& Background() { return FBackground; }
    const ElementBackground& Background() const { return FBackground; }
    const QByteArray& Pngstream() const { return fpngstream; }
    const QImage& TextBitmap() const { return FTextBitmap; }
    void SetTextBitmap(QImage value);
    const QImage& ShowedBmp() const { return FShowedBmp; }
    bool PicEnd() const { return FPicEnd; }
    // Background colour of the document, as last taken by showselectindexbmp (blue-green-red).
    int32_t richviewbkcolor() const { return frichviewbkcolor; }

  private:
    std::string ObjectText(bool compare) const;

    PagePackBuilder builder_;
    std::mutex canvasLock_;  // TextBitmap and ShowedBmp while a window is copied
    int32_t FLineAlpha = 0;
    int32_t FLineRotate = 0;
    int32_t FLineDirection = 0;
    ElementBackground FBackground;
    bool FVertical = false;
    int32_t FDocCount = 0;
    int32_t FPosition = 1;
    int32_t FLineSpeed = 2;
    std::string FSpeedextent;
    SingleLineFont FTextFont;
    bool FAllConnet = true;
    std::string FLineFileName;
    QImage FTextBitmap;
    int32_t FFileStyle = 0;
    std::string FRealFileName;
    std::string FFileKind;
    int32_t frichviewbkcolor = 0;
    QByteArray fpngstream;
    bool FPicEnd = false;
    QImage FShowedBmp;
    QImage FShowedPng;
    int32_t FCurShowedBmpW = 0;
};

// Registers the kind under "singletext" and "singletextvti" (both make an element of type
// "singletext").
void RegisterSingleLineKind(ElementFactory& factory);

}  // namespace kav::model
