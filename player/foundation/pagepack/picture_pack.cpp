/*
 * Renders one picture file into a page of the area's inner size and stores it as a one-page pack.
 * The picture is read, turned, then placed by the rectangles of FitPicture on a canvas whose
 * background depends on the file extension. A missing file still yields a page, one that says
 * ERROR, while a file that cannot be read throws. The page is rendered and encoded in full before
 * the pack writer is created, so such a failure leaves the output file alone.
 */
#include "player/foundation/pagepack/picture_pack.h"

#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <stdexcept>
#include <system_error>

#include "player/foundation/imagelimits/picture_limits.h"
#include "player/foundation/pagepack/page_geometry.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_writer.h"
#include "player/foundation/pagepack/picture_fit.h"

namespace kav::foundation {
namespace {

// GDI's 9 point text at 96 dots per inch.
constexpr int kErrorTextPixels = 12;

// Goes by the name alone, in either case: "a.PNG" counts, while PNG data in a file named "a.jpg"
// does not.
bool HasPngExtension(const std::filesystem::path& file) {
    return QString::fromStdString(file.extension().string()).compare(".png", Qt::CaseInsensitive) == 0;
}

QImage ReadPicture(const std::filesystem::path& file) {
    QImageReader reader(QString::fromStdString(file.string()));
    // Orientation stored in the picture's metadata is ignored, so only the Rotate code turns it.
    reader.setAutoTransform(false);
    return ReadPictureWithinLimits(reader, file);
}

}  // namespace

QImage TurnPicture(const QImage& picture, int32_t rotate) {
    switch (rotate) {
        case 1:
            return picture.transformed(QTransform().rotate(180));
        case 2:
            return picture.transformed(QTransform().rotate(90));
        case 3:
            return picture.transformed(QTransform().rotate(270));
        default:
            return picture;
    }
}

QImage RenderPicturePage(const std::filesystem::path& pictureFile, const Out_picfileInfo& info) {
    const PageSize inner = InnerSize(info.w, info.h, info.borderwidth);
    if (inner.width <= 0 || inner.height <= 0) throw std::invalid_argument("picture area has no inner size");
    QImage canvas(inner.width, inner.height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    std::error_code ec;
    // With the error_code overload a failed lookup returns false instead of throwing, so it is
    // handled like a missing file.
    if (!std::filesystem::exists(pictureFile, ec)) {
        QPainter painter(&canvas);
        QFont font("Tahoma");
        // A size in pixels keeps the text the same height whatever resolution the image reports.
        font.setPixelSize(kErrorTextPixels);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(info.borderwidth, info.borderwidth, canvas.width(), canvas.height()),
                         Qt::AlignLeft | Qt::AlignTop, QStringLiteral("ERROR"));
        return canvas.convertToFormat(QImage::Format_ARGB32);
    }
    if (!HasPngExtension(pictureFile)) canvas.fill(Qt::black);
    // The turn comes before the fit because a quarter turn swaps the sides: a 640 x 480 picture
    // with Rotate 2 is fitted as 480 x 640.
    const QImage picture = TurnPicture(ReadPicture(pictureFile), info.Rotate);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PictureDraw& draw : FitPicture(info.effect, canvas.size(), picture.size(), info.borderwidth))
        painter.drawImage(draw.target, picture, draw.source);
    // The painter would otherwise still be active on the canvas when it is converted below.
    painter.end();
    // Painting used premultiplied alpha; the page is handed on with plain alpha, the form PNG
    // stores.
    return canvas.convertToFormat(QImage::Format_ARGB32);
}

void PictureFileToPagePack(const std::filesystem::path& pictureFile, const Out_picfileInfo& info) {
    const std::vector<std::byte> png = EncodePngRgba(RenderPicturePage(pictureFile, info));
    const PageSize layout = LayoutSize(InnerSize(info.w, info.h, info.borderwidth), info.Rotate);
    PagePackWriter writer(info.outfile);
    writer.AppendPage(png);
    // Finish sets the leading count again from the directory, which holds the one page appended
    // above.
    writer.Finish(
        TinerFile_head{1, layout.width, layout.height, info.borderwidth, info.Rotate, info.effect, 0});
}

}  // namespace kav::foundation
