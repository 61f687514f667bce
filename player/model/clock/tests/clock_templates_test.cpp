/*
 * Checks how a template from the date and time catalog becomes text. CatalogTemplate picks a
 * template by list name and index, TemplatePieces splits it into pieces for one moment, and
 * JoinPieces puts their texts together, so the table of cases covers the whole path with one
 * comparison. Further tests look at the pieces before joining, at the widths that keep a strip
 * steady while names change, and at indexes outside the catalog. The moments are fixed, so the
 * results do not depend on the day of the run.
 */
#include "player/model/clock/clock_templates.h"

#include <gtest/gtest.h>

#include "player/foundation/lists/timer_defaults.h"

namespace kav::model {
namespace {

const Catalog& Templates() {
    return kav::foundation::TimerDefaults();
}

struct TemplateCase {
    const char* list;
    int index;
    ClockMoment moment;
    const char* text;
};

class TemplateTexts : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateTexts, JoinToTheExpectedText) {
    const auto& c = GetParam();
    EXPECT_EQ(
        JoinPieces(TemplatePieces(Templates(), CatalogTemplate(Templates(), c.list, c.index), c.moment)),
        c.text)
        << c.list << " " << c.index;
}

// Month, day, hour, minute and second all differ, so swapped fields show in the text. The
// one-digit values show the zero padding, and hour 14 tells "14" from the twelve-hour "02".
const ClockMoment kAfternoon{QDate(2024, 3, 5), 14, 7, 9};
// Hour 0 has to read as 12 in the twelve-hour templates: 00:05 gives "12:05" with the morning
// word.
const ClockMoment kMidnight{QDate(2024, 3, 5), 0, 5, 0};

INSTANTIATE_TEST_SUITE_P(
    FixedDate, TemplateTexts,
    ::testing::Values(TemplateCase{"ymd_list", 0, kAfternoon, "2024年03月05日"},
                      TemplateCase{"ymd_list", 1, kAfternoon, "24年03月05日"},
                      TemplateCase{"ymd_list", 2, kAfternoon, "03/05/2024"},
                      TemplateCase{"ymd_list", 4, kAfternoon, "24-03-05"},
                      TemplateCase{"ymd_list", 9, kAfternoon, "05 03 2024"},
                      TemplateCase{"ymd_list", 15, kAfternoon, "2024Yıl03Ay05Gün"},
                      TemplateCase{"hns_list", 0, kAfternoon, "14时07分09秒"},
                      TemplateCase{"hns_list", 2, kAfternoon, "14:07:09"},
                      TemplateCase{"hns_list", 15, kAfternoon, "02:07 PM"},
                      TemplateCase{"hns_list", 13, kAfternoon, "下午 02:07"},
                      TemplateCase{"hns_list", 13, kMidnight, "上午 12:05"},
                      TemplateCase{"hns_list", 9, kMidnight, "AM"},
                      // Lunar year: stem-branch, animal and 年.
                      TemplateCase{"ymd_list", 21, kAfternoon, "甲辰龙年"},
                      TemplateCase{"ymd_list", 21, {QDate(2000, 12, 30), 9, 0, 0}, "庚辰龙年"},
                      // Lunar month and day.
                      TemplateCase{"ymd_list", 20, kAfternoon, "正月廿五"},
                      TemplateCase{"ymd_list", 20, {QDate(2024, 2, 9), 9, 0, 0}, "腊月三十"},
                      // First day of a leap month: the month's own name, no leap mark.
                      TemplateCase{"ymd_list", 20, {QDate(2023, 3, 22), 9, 0, 0}, "二月初一"}));

TEST(TemplatePieces, NamePiecesCarryTheirWholeList) {
    const auto pieces = TemplatePieces(Templates(), "[M3] [D1]", kAfternoon);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].text, "March");
    // The piece carries all twelve month names, not just "March", so that its width can be taken
    // from the list. The literal space between the tokens has an empty list.
    EXPECT_EQ(pieces[0].widthNames.size(), 12u);
    EXPECT_EQ(pieces[1], (TemplatePiece{" ", {}}));
    EXPECT_EQ(pieces[2].text, "05");
    EXPECT_EQ(pieces[2].widthNames.size(), 31u);
}

TEST(TemplatePieces, MonthPieceIsAsWideAsTheWidestName) {
    QFont font("DejaVu Sans");
    font.setPixelSize(14);
    const auto may = TemplatePieces(Templates(), "[M3]", {QDate(2024, 5, 1), 0, 0, 0});
    const auto september = TemplatePieces(Templates(), "[M3]", {QDate(2024, 9, 1), 0, 0, 0});
    EXPECT_EQ(PieceWidth(may[0], font), PieceWidth(september[0], font));
    // Without the list the same word is narrower, which shows that the equal widths above come
    // from the names and not from the text drawn.
    EXPECT_GT(PieceWidth(may[0], font), PieceWidth(TemplatePiece{"May", {}}, font));
    // So the text after the month stands at the same place.
    const auto mayStrip = DrawTemplateStrip(
        TemplatePieces(Templates(), "[M3]x", {QDate(2024, 5, 1), 0, 0, 0}), font, Qt::red, {800, 600});
    const auto sepStrip = DrawTemplateStrip(
        TemplatePieces(Templates(), "[M3]x", {QDate(2024, 9, 1), 0, 0, 0}), font, Qt::red, {800, 600});
    EXPECT_EQ(mayStrip.size, sepStrip.size);
}

TEST(TemplatePieces, UnknownTokensAndUnclosedBracketsEnd) {
    // Unknown tokens vanish with their brackets, while an unclosed bracket stays as plain text
    // together with what follows it.
    EXPECT_EQ(JoinPieces(TemplatePieces(Templates(), "a[Q1]b[H7]c[", kAfternoon)), "abc[");
    EXPECT_EQ(JoinPieces(TemplatePieces(Templates(), "[]x[Y1", kAfternoon)), "x[Y1");
}

TEST(CatalogLists, IndexesOutsideTheCatalogThrow) {
    // Index 21 is used in the cases above, so 22 is the first one past the end.
    EXPECT_THROW(CatalogTemplate(Templates(), "ymd_list", 22), std::out_of_range);
    EXPECT_THROW(CatalogTemplate(Templates(), "hns_list", -1), std::out_of_range);
    EXPECT_THROW(CatalogNames(Templates(), "week_list", 11), std::out_of_range);
    // A month token whose number lies past its lists throws, whereas [H7] above is dropped.
    EXPECT_THROW(TemplatePieces(Templates(), "[M10]", kAfternoon), std::out_of_range);
}

TEST(WeekDays, NamesFromMondayOn) {
    EXPECT_EQ(WeekDayText(Templates(), 2, QDate(2024, 3, 5)), "Tues");
    // 10 March 2024 is a Sunday, the last entry of a list that starts with Monday.
    EXPECT_EQ(WeekDayText(Templates(), 0, QDate(2024, 3, 10)), "星期日");
    EXPECT_EQ(WeekDayText(Templates(), 1, QDate(2024, 3, 4)), "Monday");
}

}  // namespace
}  // namespace kav::model
