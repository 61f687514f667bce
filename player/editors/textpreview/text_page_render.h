#pragma once
// One page of an edited rich-text document as the screen will show it: a content rendering and a
// white-on-black mask rendering of the same page, joined into a picture whose alpha is the mask
// (text opaque, everything else transparent), vertically centred in the page, encoded as PNG.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>

namespace kav::foundation {
class RichDocument;
struct RichLayout;
}  // namespace kav::foundation

namespace kav::editors::textpreview {

// The page size of an element: its size less the border on each side (a border of 1 or more),
// width and height exchanged for quarter turns (rotation 2 and 3).
QSize PreviewPageSize(int32_t width, int32_t height, int32_t borderWidth, int32_t rotate);

// The picture as PNG bytes (RGBA).
QByteArray EncodePreviewPng(const QImage& picture);

class TextPageRenderer {
  public:
    TextPageRenderer();
    ~TextPageRenderer();
    TextPageRenderer(const TextPageRenderer&) = delete;
    TextPageRenderer& operator=(const TextPageRenderer&) = delete;

    // Colour that both renderings start from; black gives alpha 0 around the glyphs.
    QColor backgroundcolor = Qt::black;

    // Copies the document into the content and mask views, styles the mask (white glyphs on black,
    // no text backgrounds in either) and breaks both into pages of w x h.
    void reloadrvf(const kav::foundation::RichDocument& document, int32_t w, int32_t h);
    // Pages of the last reload (at least 1).
    int32_t PageCount() const;
    // Page `page` (1-based; out of range gives page 1) as w x h ARGB with alpha from the mask.
    QImage MakePageImage(int32_t page, int32_t w, int32_t h) const;

    // Height of the content of page `page` (0-based): the document height for a single page, else
    // the distance to the next page's top, and the rest of the document on the last page.
    static int32_t ContentHeight(const kav::foundation::RichLayout& layout, size_t page);

  private:
    struct View;
    // --- UI thread only (the editor's)
    std::unique_ptr<View> content_;
    std::unique_ptr<View> mask_;
};

}  // namespace kav::editors::textpreview
