#pragma once
// A laid-out rich document turned into one plain bitmap for a play area: its first page aligned in
// the inner rectangle, a table page centred across, or all its lines one after another in one
// horizontal strip. Sizes: the inner size is the area less the border on every side, exchanged for
// rotation codes 2 and 3 where a rotation is taken. Bitmaps are 24-bit (QImage::Format_RGB32).
#include <QImage>

#include <cstdint>
#include <filesystem>
#include <optional>

class QTextCharFormat;

namespace kav::foundation {

class RichDocument;

// Page 1 of the document laid out in pages of the inner size, drawn at the vertical offset of its
// alignment (0 top, 1 centre, 2 bottom; other values draw nothing) on black. Throws
// std::invalid_argument when the area has no inner size.
QImage ReportFirstPageToBitmapEx(int32_t W, int32_t H, int32_t b, RichDocument& report, int32_t alignment,
                                 int32_t rotation);

// As ReportFirstPageToBitmapEx, with the page centred across by the width of the document's tables,
// and the content height taken from the page's first line to the document's end.
QImage TableReportPageToBitmap(int32_t W, int32_t H, int32_t b, RichDocument& report, int32_t alignment,
                               int32_t rotation);

// Every paragraph as one line, the lines following each other from left to right without gaps, each
// placed vertically by the alignment. The strip is as wide as all lines together and as high as the
// inner height; a document without lines gives a null image. Changes the report's paragraphs to
// one-line paragraphs.
QImage ReportToStripBitmap(int32_t W, int32_t H, int32_t b, RichDocument& report, int32_t alignment,
                           int32_t rotation);

// A plain text file (UTF-8 with or without mark, UTF-16 with mark, or the legacy code page) added
// to the report one paragraph per line in `textStyle`, then laid out as by ReportToStripBitmap with
// every line centred vertically; no rotation. Nothing when the file does not exist.
std::optional<QImage> TextFileToStripBitmap(int32_t W, int32_t H, int32_t b,
                                            const std::filesystem::path& file, RichDocument& report,
                                            const QTextCharFormat& textStyle);

}  // namespace kav::foundation
