/*
 * Turns a list file into the one string an effect movie takes. ReadFlashTextFile yields the
 * values, FontPixelHeight converts the point size, and BuildAddTextArgument puts both into a fixed
 * field order. The text has to be wrapped between the last two steps, because wrapping needs the
 * pixel height and the argument needs the wrapped lines.
 */
#include "player/model/flashtext/flash_text_file.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <vector>

#include "common/jsontext/nesting_depth.h"
#include "player/foundation/shared/color_text.h"
#include "player/model/core/json_text.h"

namespace kav::model {

std::optional<FlashTextFile> ReadFlashTextFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code error;
    if (extension != ".ofxt" || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Runs on the raw text, before the parser builds any nested value.
    if (!kav::common::JsonDepthWithin(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))))
        return std::nullopt;
    // With exceptions off, broken JSON gives a discarded value, which the object test below turns
    // away as well.
    const Json object = Json::parse(bytes.toStdString(), nullptr, false);
    if (!object.is_object()) return std::nullopt;
    FlashTextFile out;
    out.TextList = ReadText(object, "TextList");
    out.TextFontname = ReadText(object, "TextFontname");
    out.TextFontsize = ReadInt(object, "TextFontsize");
    out.TextFontcolor = ReadInt(object, "TextFontcolor");
    // Text is taken as it stands and numbers are written out, 3 as "3" and 1.5 as "1.5"; a missing
    // key or another type leaves the field empty.
    if (const auto space = object.find("TextFontspace"); space != object.end()) {
        if (space->is_string())
            out.TextFontspace = space->get<std::string>();
        else if (space->is_number_integer())
            out.TextFontspace = std::to_string(space->get<int64_t>());
        else if (space->is_number())
            out.TextFontspace = space->dump();
    }
    out.TextFontbold = ReadTruth(object, "TextFontbold");
    out.TextFontitalic = ReadTruth(object, "TextFontitalic");
    out.TextBackcolor = ReadInt(object, "TextBackcolor");
    return out;
}

int32_t FontPixelHeight(int32_t points) {
    // points x 96 / 72, rounded half away from zero.
    const int64_t scaled = static_cast<int64_t>(points) * 96;
    // Division cuts toward zero, so a negative size is rounded by its magnitude: 11 gives (1056 +
    // 36) / 72 = 15 and -11 gives -15, where adding 36 directly would give -14.
    return static_cast<int32_t>(scaled >= 0 ? (scaled + 36) / 72 : -((-scaled + 36) / 72));
}

std::string BuildAddTextArgument(const FlashTextFile& file, const std::string& joinedLines, int32_t W,
                                 int32_t H, int32_t P) {
    const int32_t S = file.TextFontsize;
    const int32_t gap = P - S;
    // For a positive gap this is the largest odd number not above it, otherwise gap - 1. At 12
    // points P is 16 and gap 4, so L is 3 and the last two fields are (2 + 16) * 100 = 1800 and (3
    // + 16) * 50 = 950.
    const int32_t L = (gap > 0 && gap % 2 != 0) ? gap : gap - 1;
    // A field is known only by its position and ParseAddTextArgument wants exactly 25, so the
    // empty ones must stay.
    const std::vector<std::string> fields = {
        joinedLines,
        std::to_string(W),
        std::to_string(H),
        file.TextFontname,
        std::to_string(P),
        "1",
        file.TextFontspace,
        "0",
        "0",
        "0x" + kav::foundation::ColorToHexRGB(static_cast<uint32_t>(file.TextFontcolor)),
        "0xFF0000",
        "0xFF0000",
        "",
        file.TextFontbold ? "1" : "",
        file.TextFontitalic ? "1" : "",
        "",
        "",
        "1",
        "1",
        "0x" + kav::foundation::ColorToHexRGB(static_cast<uint32_t>(file.TextBackcolor)),
        "",
        "",
        "1000",
        std::to_string((gap / 2 + P) * 100),
        std::to_string((L + P) * 50),
    };
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += '`';
        out += fields[i];
    }
    return out;
}

}  // namespace kav::model
