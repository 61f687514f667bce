#pragma once
// The clock's date and time templates ("[Y1]年[M1]月[D1]日") turned into text pieces, the name lists
// of the template catalog, and the field texts (week day, solar-term countdown).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "player/model/clock/clock_time.h"

namespace kav::model {

using Catalog = nlohmann::ordered_json;

// One piece of a template: its text and, for names from a list, every name of that list (the piece
// is as wide as the widest of them); an empty list means the piece is as wide as its own text.
struct TemplatePiece {
    std::string text;
    std::vector<std::string> widthNames;
    friend bool operator==(const TemplatePiece&, const TemplatePiece&) = default;
};

// The names of list `index` of the catalog's member `listName` ("week_list", "month_list", ...).
// Throws std::out_of_range when the list or the entry is missing.
std::vector<std::string> CatalogNames(const Catalog& catalog, std::string_view listName, int index);
// The "content" text of template `index` of "ymd_list" or "hns_list"; throws std::out_of_range.
std::string CatalogTemplate(const Catalog& catalog, std::string_view listName, int index);

// The pieces of a template text for the clock's moment.
std::vector<TemplatePiece> TemplatePieces(const Catalog& catalog, std::string_view templateText,
                                          const ClockMoment& moment);
// All piece texts joined.
std::string JoinPieces(const std::vector<TemplatePiece>& pieces);

// The week-day name of list `index` (Monday first) and every name of the list.
std::string WeekDayText(const Catalog& catalog, int index, const QDate& date);

// The text every solar-term field is measured by.
inline constexpr std::string_view kSolarFieldSample = "距春分99天";

// A drawn template: the strip in the piece colour and its mask in white, both on black.
struct TemplateStrip {
    QImage colour;
    QImage mask;
    QSize size;  // the formatter's width and the font's text height
};

// Draws the pieces side by side. Content beyond `limit` (the scratch picture the strip is drawn on)
// is cut; the strip keeps the formatter's size.
TemplateStrip DrawTemplateStrip(const std::vector<TemplatePiece>& pieces, const QFont& font, QColor colour,
                                QSize limit);
// The width of a piece in `font`.
int PieceWidth(const TemplatePiece& piece, const QFont& font);

}  // namespace kav::model
