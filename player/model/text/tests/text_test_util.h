#pragma once
// Fixtures of the text kinds' tests: a rich-text side file and a pack builder that counts its writes.
#include <QImage>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <filesystem>
#include <memory>

#include "player/foundation/richtext/rich_document.h"
#include "player/foundation/textpack/rich_doc_pack.h"
#include "player/model/core/tests/image_test_helpers.h"
#include "player/model/text/text_pages.h"

namespace kav::model::testing {

// Writes an HTML side file holding `lines` paragraphs of white text.
inline void WriteTextDocument(const std::filesystem::path& file, int lines = 1, int pointSize = 12) {
    kav::foundation::RichDocument document;
    QTextCharFormat format;
    format.setForeground(Qt::white);
    format.setFontPointSize(pointSize);
    for (int i = 0; i < lines; ++i)
        document.AddParagraph(QString("Line %1 of the text").arg(i + 1), format, QTextBlockFormat());
    std::filesystem::create_directories(file.parent_path());
    document.SaveHtmlFile(file);
}

// The real pack writer, counting how often it runs.
struct CountingBuilder {
    std::shared_ptr<int> writes = std::make_shared<int>(0);
    PagePackBuilder builder() const {
        auto count = writes;
        return [count](const std::filesystem::path& doc, kav::foundation::Out_innertxtfileInfo& info) {
            ++*count;
            kav::foundation::RichDocToPagePack(doc, info);
        };
    }
};

// A bitmap whose row y is filled with grey level y mod 256 (red channel), and column marks in green.
inline QImage RowCodedBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(y % 256, x % 256, 9));
    return image;
}

}  // namespace kav::model::testing
