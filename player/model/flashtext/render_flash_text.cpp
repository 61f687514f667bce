/*
 * Takes a list file through to a bitmap file. PrepareFlashTextCall wraps the text and builds the
 * argument; RenderFlashTextFile then loads the movie, sizes the stage, makes the call and saves
 * the frame. The output file is touched only once the frame is encoded in memory, so an earlier
 * failure leaves it as it was.
 */
#include "player/model/flashtext/render_flash_text.h"

#include <QBuffer>
#include <QFont>

#include "platform/win/atomic_file.h"
#include "player/foundation/shared/text_wrap.h"
#include "player/model/flashtext/flash_movies.h"

namespace kav::model {

FlashTextCall PrepareFlashTextCall(const FlashTextFile& file, int32_t W, int32_t H) {
    const int32_t P = FontPixelHeight(file.TextFontsize);
    QFont font(QString::fromStdString(file.TextFontname));
    // Qt does not accept a pixel size of 0 or less; the argument still carries P itself.
    font.setPixelSize(std::max(1, P));
    font.setBold(file.TextFontbold);
    font.setItalic(file.TextFontitalic);
    const QString text = QString::fromStdString(file.TextList);
    kav::foundation::tparalines lines;
    kav::foundation::WrapTextToLines(text, (P - file.TextFontsize) / 2, 0, lines, font, W);
    QStringList wrapped;
    // breakstart counts from 1, QString::mid from 0.
    for (const auto& line : lines.tlines)
        wrapped << text.mid(line.breakstart - 1, line.breaklength);
    FlashTextCall call;
    call.joinedLines = wrapped.join('^').toStdString();
    call.argument = BuildAddTextArgument(file, call.joinedLines, W, H, P);
    return call;
}

bool RenderFlashTextFile(const std::filesystem::path& fileName, int32_t W, int32_t H,
                         const kav::foundation::Out_FlashInfo& info) {
    const auto file = ReadFlashTextFile(fileName);
    if (!file || info.outfile.empty()) return false;
    const FlashTextCall call = PrepareFlashTextCall(*file, W, H);
    FlashMoviePlayer player;
    if (!player.LoadMovie("FW_" + std::to_string(info.stunt))) return false;
    player.SetStage(W, H);
    if (!player.CallFunction("addText", call.argument)) return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to derive it from.
    if (!player.CurrentFrame().save(&buffer, "BMP")) return false;
    // A write that throws is reported as false, like the failures before it.
    try {
        kav::win::WriteFileAtomically(info.outfile,
                                      std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace kav::model
