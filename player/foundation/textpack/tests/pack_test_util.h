#pragma once
// Helpers of the page-writer tests: documents of exact geometry made of solid pictures, and the
// pages of a written pack as pictures.
#include <QImage>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <filesystem>
#include <vector>

#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/richtext/tests/test_fonts.h"

namespace kav::foundation::testing {

struct Block {
    int width;
    int height;
    QColor colour;
};

inline QImage Solid(const Block& b) {
    QImage picture(b.width, b.height, QImage::Format_ARGB32);
    picture.fill(b.colour);
    return picture;
}

// One paragraph per block, each holding only a solid picture, in a font small enough that the
// picture sets the line's height.
inline RichDocument PictureParagraphs(const std::vector<Block>& blocks) {
    RichDocument doc;
    QTextCharFormat small;
    small.setFont(DejaVuFont(6));
    for (const Block& b : blocks) {
        doc.AddParagraph(QString(), small, QTextBlockFormat());
        QTextCursor cursor(&doc.document());
        cursor.movePosition(QTextCursor::End);
        RichDocument::InsertImage(cursor, Solid(b));
    }
    return doc;
}

inline std::vector<QImage> PackPages(const std::filesystem::path& path) {
    std::vector<QImage> pages;
    const auto reader = PagePackReader::Open(path);
    if (!reader) return pages;
    for (int32_t p = 1; p <= reader->pageCount(); ++p) {
        QImage png;
        LoadPackPagePng(path, p, png);
        pages.push_back(png.convertToFormat(QImage::Format_ARGB32));
    }
    return pages;
}

inline TinerFile_head PackHead(const std::filesystem::path& path) {
    const auto reader = PagePackReader::Open(path);
    return reader ? reader->head() : TinerFile_head{-1, -1, -1, -1, -1, -1, -1};
}

// Bounding rectangle of the opaque pixels; every pixel must be fully opaque or fully transparent.
inline QRect Opaque(const QImage& page, bool* onlyHardEdges = nullptr) {
    QRect box;
    bool hard = true;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const int a = qAlpha(page.pixel(x, y));
            if (a != 0 && a != 255) hard = false;
            if (a == 255) box |= QRect(x, y, 1, 1);
        }
    if (onlyHardEdges) *onlyHardEdges = hard;
    return box;
}

// Alpha of one pixel.
inline int AlphaAt(const QImage& page, int x, int y) {
    return qAlpha(page.pixel(x, y));
}

}  // namespace kav::foundation::testing
