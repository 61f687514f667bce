// The operation guide: its rows and the merged note, filled at every show.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTableWidget>
#include <string>

#include "config/model/common/shared_tables.h"
#include "config/windows/connectionhelp/connection_help.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

TEST(ConnectionHelpTest, RowsJoinTheirPiecesAndOnlyTheNoteSpansBothColumns) {
    const std::vector<THelpRow> rows = ConnectionHelpRows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].operation, "Operation");
    EXPECT_EQ(rows[0].description, "Description");
    EXPECT_EQ(rows[1].operation, "Quick routing");
    EXPECT_NE(rows[1].description.find("<Network port>,select a <Quick routing>"), std::string::npos)
        << "pieces are joined without separators";
    // The two joined texts meet with only the "\r\n" between them.
    EXPECT_NE(rows[1].description.find("routing mode.\r\nNote:When using"), std::string::npos);
    EXPECT_TRUE(rows[2].description.empty());
    // Row 2 is the note; its description is empty because the operation text covers both columns.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].spansBoth, i == 2) << i;
    EXPECT_EQ(rows[6].operation, "Undo, redo");
}

TEST(ConnectionHelpFormTest, ShowFillsTheGridAndMergesTheNote) {
    Tfm_Connection_Hep help;
    EXPECT_EQ(help.advgrd_Help->rowCount(), 0) << "filled when shown";
    // show() delivers the show event before it returns, so the grid can be read without running an
    // event loop.
    help.show();
    EXPECT_EQ(help.windowTitle(), "Operation guide");
    ASSERT_EQ(help.advgrd_Help->rowCount(), 7);
    EXPECT_EQ(help.advgrd_Help->columnCount(), 3);
    EXPECT_EQ(help.advgrd_Help->item(3, 1)->text(), "Manual routing");
    EXPECT_EQ(help.advgrd_Help->columnSpan(2, 1), 2);
    EXPECT_EQ(help.advgrd_Help->columnSpan(1, 1), 1);
    EXPECT_GE(help.advgrd_Help->rowHeight(1), 115) << "at least its usual height";
    help.hide();
    help.show();
    EXPECT_EQ(help.advgrd_Help->rowCount(), 7) << "filled again, not appended";
}

// The cells elide what their row cannot hold: in every language each row is as tall as its wrapped
// texts, so the operator reads every description to its end.
class ConnectionHelpLanguageTest : public ::testing::TestWithParam<int> {};

TEST_P(ConnectionHelpLanguageTest, RowsHoldTheirWholeTexts) {
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    // The language must be set before show(), since the texts are translated when the grid is
    // filled.
    win::SetTranslationLanguage(cfg::LanguageCodes[static_cast<std::size_t>(GetParam())]);
    Tfm_Connection_Hep help;
    help.show();
    QTableWidget& grid = *help.advgrd_Help;
    const QFontMetrics metrics(grid.font());
    constexpr int kCellMargins = 8;  // the cell's text margins and grid line, both sides together
    for (int row = 0; row < grid.rowCount(); ++row) {
        // Starts after the blank column 0 and steps by the span, so the merged note is measured
        // once, over 152 + 471 = 623 pixels, and the other rows cell by cell.
        for (int column = 1; column < grid.columnCount(); column += grid.columnSpan(row, column)) {
            int width = 0;
            for (int c = column; c < column + grid.columnSpan(row, column); ++c)
                width += grid.columnWidth(c);
            const QString text = grid.item(row, column)->text();
            // The width is fixed and the height nearly unlimited, so the rectangle returned is as
            // tall as the wrapped text needs.
            const QRect needed =
                metrics.boundingRect(QRect(0, 0, width - kCellMargins, 100000), Qt::TextWordWrap, text);
            EXPECT_GE(grid.rowHeight(row), needed.height()) << "row " << row << ": " << text.toStdString();
        }
    }
    help.hide();
    // Other tests compare English texts, so the language is put back.
    win::SetTranslationLanguage("en");
}

// Range excludes its end, so the indices run from 1 to the last entry; entry 0 is left out.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, ConnectionHelpLanguageTest,
                         ::testing::Range(1, static_cast<int>(cfg::LanguageCodes.size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Names each run after its language code; such names must be unique
                             // and hold only letters, digits and underscores.
                             return std::string(cfg::LanguageCodes[static_cast<std::size_t>(info.param)]);
                         });

}  // namespace
}  // namespace kav::cfgwin
