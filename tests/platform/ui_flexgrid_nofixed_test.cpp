/*
 * Checks a FlexGrid whose column 0 is switched from fixed to ordinary data: binding, appending and
 * row colours then start at column 0 instead of 1, and switching either way on a filled grid keeps
 * its text.
 */
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <gtest/gtest.h>

using ui::FlexGrid;

TEST(FlexGridWithoutFixedColumn, ColumnZeroIsAnOrdinaryDataColumn)
{
    FlexGrid g;
    g.setFixedFirstColumn(false);
    EXPECT_EQ(g.firstDataCol(), 0);
    g.setCols(2);
    g.setTextMatrix(1, 0, "A");
    // item() counts table rows, which leave out the heading, so this is the cell written as grid
    // row 1.
    const QTableWidgetItem *cell = g.item(0, 0);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(g.isEmptyGrid());
    EXPECT_EQ(g.col(), 0);

    db::Recordset rs({"Description", "Code"});
    rs.appendRow({QString("FIRST"), QString("1")});
    rs.appendRow({QString("SECOND"), QString("2")});
    g.bindRecordset(rs);
    EXPECT_EQ(g.cols(), 2);
    EXPECT_EQ(g.textMatrix(0, 0), "Description");
    EXPECT_EQ(g.textMatrix(2, 0), "SECOND");
    EXPECT_EQ(g.textMatrix(2, 1), "2");

    // The two records hold rows 1 and 2, so this line becomes row 3.
    const int row = g.appendLine({"THIRD", "3"});
    EXPECT_EQ(g.textMatrix(row, 0), "THIRD");
    g.setRowBackColor(row, QColor(Qt::green));
    EXPECT_EQ(g.cellBackColor(row, 0), QColor(Qt::green));
    g.removeLine(1);
    EXPECT_EQ(g.textMatrix(1, 0), "SECOND");
}

TEST(FlexGridWithoutFixedColumn, SwitchingKeepsTheTextOfColumnZero)
{
    FlexGrid g;
    g.setTextMatrix(1, 0, "fixed");
    // Column 0 starts out fixed, so its cells refuse selection until the switch.
    EXPECT_FALSE(g.item(0, 0)->flags() & Qt::ItemIsSelectable);
    g.setFixedFirstColumn(false);
    EXPECT_EQ(g.textMatrix(1, 0), "fixed");
    EXPECT_TRUE(g.item(0, 0)->flags() & Qt::ItemIsSelectable);
    g.setFixedFirstColumn(true);
    EXPECT_EQ(g.textMatrix(1, 0), "fixed");
    EXPECT_FALSE(g.item(0, 0)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(g.firstDataCol(), 1);
}
