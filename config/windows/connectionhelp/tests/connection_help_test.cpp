// The operation guide: its rows and the merged note, filled at every show.
#include <gtest/gtest.h>

#include <QTableWidget>

#include "config/windows/connectionhelp/connection_help.h"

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
    EXPECT_NE(rows[1].description.find("routing mode.\r\nNote:When using"), std::string::npos);
    EXPECT_TRUE(rows[2].description.empty());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].spansBoth, i == 2) << i;
    EXPECT_EQ(rows[6].operation, "Undo, redo");
}

TEST(ConnectionHelpFormTest, ShowFillsTheGridAndMergesTheNote) {
    Tfm_Connection_Hep help;
    EXPECT_EQ(help.advgrd_Help->rowCount(), 0) << "filled when shown";
    help.show();
    EXPECT_EQ(help.windowTitle(), "Operation guide");
    ASSERT_EQ(help.advgrd_Help->rowCount(), 7);
    EXPECT_EQ(help.advgrd_Help->columnCount(), 3);
    EXPECT_EQ(help.advgrd_Help->item(3, 1)->text(), "Manual routing");
    EXPECT_EQ(help.advgrd_Help->columnSpan(2, 1), 2);
    EXPECT_EQ(help.advgrd_Help->columnSpan(1, 1), 1);
    EXPECT_EQ(help.advgrd_Help->rowHeight(1), 115);
    help.hide();
    help.show();
    EXPECT_EQ(help.advgrd_Help->rowCount(), 7) << "filled again, not appended";
}

}  // namespace
}  // namespace kav::cfgwin
