/*
 * Expands bracketed tokens in clock templates into text pieces and draws those pieces as a colour
 * strip with a matching mask. TemplatePieces splits the template and passes each token to
 * TokenPiece, which reads the moment, the lunar calendar or a name list of the catalog. Pieces
 * made from date name lists carry the whole list, and PieceWidth uses it so that DrawTemplateStrip
 * gives them the same width whichever name is current. Missing catalog entries throw, while
 * missing names inside an entry become empty text.
 */
#include "player/model/clock/clock_templates.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "player/model/lunar/chn_cal.h"

namespace kav::model {
namespace {

// Guarantees an array to Entry, which relies on it for the size check and the numeric index.
const Catalog& Member(const Catalog& catalog, std::string_view name) {
    const auto it = catalog.find(std::string(name));
    if (it == catalog.end() || !it->is_array()) {
        throw std::out_of_range("template catalog has no list " + std::string(name));
    }
    return *it;
}

// The range is checked here because operator[] on a const JSON array does not check it. Negative
// indices arrive too: TokenPiece passes n - 1, which is -1 for a token without a number.
const Catalog& Entry(const Catalog& list, std::string_view name, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        throw std::out_of_range(std::string(name) + " has no entry " + std::to_string(index));
    }
    return list[static_cast<size_t>(index)];
}

// Pads to at least two digits and does not shorten longer values: 7 gives "07" and 123 gives
// "123".
std::string TwoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The name at `position` (0-based) of a list, or "" past its end.
std::string NameAt(const std::vector<std::string>& names, int position) {
    return position >= 0 && static_cast<size_t>(position) < names.size()
               ? names[static_cast<size_t>(position)]
               : std::string();
}

// The letter selects the field and n its form. For M, D and P, n is the 1-based number of a
// catalog list, so [M1] reads entry 0 of month_list, and a number without an entry throws. N and S
// ignore n. Unknown letters, and unknown forms of Y and H, give an empty piece that takes no
// width.
TemplatePiece TokenPiece(const Catalog& catalog, char letter, int n, const ClockMoment& moment,
                         const TChnCal& lunar, bool lunarValid) {
    switch (letter) {
        case 'Y':
            if (n == 1) return {std::to_string(moment.date.year()), {}};
            if (n == 2) return {TwoDigits(moment.date.year() % 100), {}};
            if (n == 3) return {lunar.cnYearGanZhi(), {}};
            if (n == 4) return {lunar.cnYearAnimal(), {}};
            return {};
        case 'M': {
            // Lunar month names come from a fixed entry of month_list. When the date has no lunar
            // counterpart the text is empty, but the names are still returned, so the piece keeps
            // its width. Form 3 of D works the same way.
            if (n == 9) {
                auto names = CatalogNames(catalog, "month_list", 8);
                return {lunarValid ? NameAt(names, lunar.Lunar().month - 1) : std::string(), names};
            }
            auto names = CatalogNames(catalog, "month_list", n - 1);
            return {NameAt(names, moment.date.month() - 1), names};
        }
        case 'D': {
            if (n == 3) {
                auto names = CatalogNames(catalog, "day_list", 2);
                return {lunarValid ? NameAt(names, lunar.Lunar().day - 1) : std::string(), names};
            }
            auto names = CatalogNames(catalog, "day_list", n - 1);
            return {NameAt(names, moment.date.day() - 1), names};
        }
        case 'H':
            if (n == 1) return {TwoDigits(moment.hour), {}};
            // Twelve-hour form without a zero hour: 0 and 12 both give "12", and 13 gives "01".
            if (n == 2) return {TwoDigits(moment.hour % 12 == 0 ? 12 : moment.hour % 12), {}};
            return {};
        case 'N':
            return {TwoDigits(moment.minute), {}};
        case 'S':
            return {TwoDigits(moment.second), {}};
        case 'P': {
            auto names = CatalogNames(catalog, "ampm_list", n - 1);
            // Hours 0 to 11 take the first name and later hours the second. No width names are
            // returned, so this piece is only as wide as the current name.
            return {NameAt(names, moment.hour < 12 ? 0 : 1), {}};
        }
        default:
            return {};
    }
}

}  // namespace

// An item without a string "info" becomes an empty name instead of being skipped, because callers
// look names up by position and a gap would shift the later months or days. An entry without a
// "contentlist" array gives no names and does not throw.
std::vector<std::string> CatalogNames(const Catalog& catalog, std::string_view listName, int index) {
    const Catalog& entry = Entry(Member(catalog, listName), listName, index);
    std::vector<std::string> names;
    const auto it = entry.find("contentlist");
    if (it == entry.end() || !it->is_array()) return names;
    for (const auto& item : *it) {
        const auto info = item.find("info");
        names.push_back(info != item.end() && info->is_string() ? info->get<std::string>() : std::string());
    }
    return names;
}

std::string CatalogTemplate(const Catalog& catalog, std::string_view listName, int index) {
    const Catalog& entry = Entry(Member(catalog, listName), listName, index);
    const auto it = entry.find("content");
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<TemplatePiece> TemplatePieces(const Catalog& catalog, std::string_view templateText,
                                          const ClockMoment& moment) {
    TChnCal lunar;
    lunar.SetDateTime(moment.ToDateTime());
    LunarDate probe;
    // Only the return value is used; the lunar month and day themselves are read from `lunar`.
    const bool lunarValid = SolarToLunar(moment.date, probe);

    std::vector<TemplatePiece> pieces;
    std::string_view rest = templateText;
    // Each round takes the literal text before the next '[' and then one token. For "[Y1]年" the
    // first round has an empty literal and reads Y1; the second finds no bracket, so find returns
    // npos, substr takes the whole rest and the loop ends.
    while (!rest.empty()) {
        const size_t open = rest.find('[');
        const std::string_view literal = rest.substr(0, open);
        if (!literal.empty()) pieces.push_back({std::string(literal), {}});
        if (open == std::string_view::npos) break;
        rest.remove_prefix(open);
        const size_t close = rest.find(']');
        if (close == std::string_view::npos) {
            // An unclosed bracket is shown as it stands.
            pieces.push_back({std::string(rest), {}});
            break;
        }
        const std::string_view token = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
        if (token.empty()) continue;
        // Reads the digits after the letter: "Y12" gives 12 and a bare "Y" gives 0. One other
        // character marks the token with -1, and it is then dropped without a piece, as "[]" is
        // above.
        int n = 0;
        for (char c : token.substr(1)) {
            if (c < '0' || c > '9') {
                n = -1;
                break;
            }
            n = n * 10 + (c - '0');
        }
        if (n < 0) continue;
        pieces.push_back(TokenPiece(catalog, token[0], n, moment, lunar, lunarValid));
    }
    return pieces;
}

std::string JoinPieces(const std::vector<TemplatePiece>& pieces) {
    std::string text;
    for (const auto& piece : pieces)
        text += piece.text;
    return text;
}

// QDate counts Monday as 1, hence the subtraction. An invalid date has day 0, which becomes -1 and
// makes NameAt return an empty string.
std::string WeekDayText(const Catalog& catalog, int index, const QDate& date) {
    return NameAt(CatalogNames(catalog, "week_list", index), date.dayOfWeek() - 1);
}

// Measures every name of the list, not the current one, so the pieces to the right don't move when
// the month or day changes.
int PieceWidth(const TemplatePiece& piece, const QFont& font) {
    const QFontMetrics metrics(font);
    if (piece.widthNames.empty()) return metrics.horizontalAdvance(QString::fromStdString(piece.text));
    int widest = 0;
    for (const auto& name : piece.widthNames)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(name)));
    return widest;
}

TemplateStrip DrawTemplateStrip(const std::vector<TemplatePiece>& pieces, const QFont& font, QColor colour,
                                QSize limit) {
    const QFontMetrics metrics(font);
    int width = 0;
    std::vector<int> widths;
    for (const auto& piece : pieces) {
        widths.push_back(PieceWidth(piece, font));
        width += widths.back();
    }
    TemplateStrip strip;
    strip.size = QSize(width, metrics.height());
    // At least 1 x 1, because QPainter cannot paint on a null image. strip.size keeps the measured
    // width, which may be 0, so callers can still see that there is nothing to draw.
    const QSize image(std::max(1, width), std::max(1, metrics.height()));
    strip.colour = QImage(image, QImage::Format_RGB32);
    strip.mask = QImage(image, QImage::Format_RGB32);
    strip.colour.fill(Qt::black);
    strip.mask.fill(Qt::black);
    QPainter colourPainter(&strip.colour);
    QPainter maskPainter(&strip.mask);
    // Both painters get the same font and clip, and later the same rectangles, so the mask matches
    // the colour strip. The clip cuts only the drawing: pixels beyond `limit` stay black and the
    // images keep their full width.
    for (QPainter* p : {&colourPainter, &maskPainter}) {
        p->setFont(font);
        p->setClipRect(QRect(QPoint(0, 0), limit));
    }
    colourPainter.setPen(colour);
    maskPainter.setPen(Qt::white);
    int x = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QString text = QString::fromStdString(pieces[i].text);
        const QRect field(x, 0, widths[i], metrics.height());
        colourPainter.drawText(field, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        maskPainter.drawText(field, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        x += widths[i];
    }
    return strip;
}

}  // namespace kav::model
