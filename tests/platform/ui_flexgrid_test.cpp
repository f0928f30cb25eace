#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using ui::FlexGrid;

namespace {

// Column 1 of every data row, top to bottom.
QStringList firstColumn(const FlexGrid &g)
{
    QStringList out;
    for (int r = 1; r < g.rows(); ++r)
        out.append(g.textMatrix(r, 1));
    return out;
}

// A grid laid out as the windows do: 4 columns, one empty data row.
void layOut(FlexGrid &g)
{
    g.setRows(2);
    g.setCols(4);
    g.setFormatString(" |<Code|<Name|>Qty");
}

} // namespace

TEST(FlexGridLines, KeepsAtLeastOneDataRow)
{
    struct Case {
        const char *name;
        QStringList before;                   // column 1 of the rows before
        std::function<int(FlexGrid &)> act;   // answers the row written, or 0
        int written;
        QStringList after;
        bool emptyAfter;
    };
    const Case cases[] = {
        {"append to an empty grid fills row 1", {""},
         [](FlexGrid &g) { return g.appendLine({"A1", "Aspirin", "2"}); }, 1, {"A1"}, false},
        {"append to a grid without data rows adds row 1", {},
         [](FlexGrid &g) { return g.appendLine({"A1"}); }, 1, {"A1"}, false},
        {"append to a filled grid adds a row", {"A1"},
         [](FlexGrid &g) { return g.appendLine({"B2", "Bandage"}); }, 2, {"A1", "B2"}, false},
        {"append after two rows", {"A1", "B2"},
         [](FlexGrid &g) { return g.appendLine({"C3"}); }, 3, {"A1", "B2", "C3"}, false},
        {"removing the only row blanks it", {"A1"},
         [](FlexGrid &g) { g.removeLine(1); return 0; }, 0, {""}, true},
        {"removing one of several removes it", {"A1", "B2", "C3"},
         [](FlexGrid &g) { g.removeLine(2); return 0; }, 0, {"A1", "C3"}, false},
        {"removing the first of two keeps the second", {"A1", "B2"},
         [](FlexGrid &g) { g.removeLine(1); return 0; }, 0, {"B2"}, false},
        {"removing the heading row does nothing", {"A1", "B2"},
         [](FlexGrid &g) { g.removeLine(0); return 0; }, 0, {"A1", "B2"}, false},
        {"removing past the last row does nothing", {"A1"},
         [](FlexGrid &g) { g.removeLine(5); return 0; }, 0, {"A1"}, false},
        {"append after the only row was removed reuses row 1", {"A1"},
         [](FlexGrid &g) { g.removeLine(1); return g.appendLine({"B2"}); }, 1, {"B2"}, false},
        {"reset leaves one empty row", {"A1", "B2", "C3"},
         [](FlexGrid &g) { g.resetToOneEmptyRow(); return 0; }, 0, {""}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid g;
        layOut(g);
        g.setRows(int(c.before.size()) + 1);
        for (int r = 0; r < c.before.size(); ++r)
            g.setTextMatrix(r + 1, 1, c.before.at(r));

        EXPECT_EQ(c.act(g), c.written);
        EXPECT_EQ(firstColumn(g), c.after);
        EXPECT_EQ(g.isEmptyGrid(), c.emptyAfter);
        EXPECT_EQ(g.textMatrix(0, 1), "Code");  // headings never touched
    }
}

TEST(FlexGridLines, AppendWritesCellsFromColumnOneAndBlankingKeepsTheFixedColumn)
{
    FlexGrid g;
    layOut(g);
    g.setTextMatrix(1, 0, "*");
    EXPECT_EQ(g.appendLine({"A1", "Aspirin", "2"}), 1);
    EXPECT_EQ(g.textMatrix(1, 0), "*");
    EXPECT_EQ(g.textMatrix(1, 2), "Aspirin");
    EXPECT_EQ(g.textMatrix(1, 3), "2");

    g.removeLine(1);
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 0), "*");
    EXPECT_EQ(g.textMatrix(1, 2), "");
    EXPECT_EQ(g.textMatrix(1, 3), "");
}

TEST(FlexGridLines, ResetDropsCellFormatting)
{
    FlexGrid g;
    layOut(g);
    g.appendLine({"A1"});
    g.appendLine({"B2"});
    g.setRowBackColor(1, Qt::red);
    g.setCellBold(1, 2, true);
    g.resetToOneEmptyRow();
    EXPECT_EQ(g.rows(), 2);
    EXPECT_FALSE(g.cellBackColor(1, 1).isValid());
    EXPECT_FALSE(g.cellBold(1, 2));
}

TEST(FlexGridFormat, FormatStringSetsHeadingsAlignmentAndColumns)
{
    FlexGrid g;
    g.setFormatString("<Name|>Amount|^Code|Qty");
    EXPECT_EQ(g.cols(), 4);
    struct Col {
        QString heading;
        Qt::Alignment align;
    };
    const Col expected[] = {{"Name", Qt::AlignLeft}, {"Amount", Qt::AlignRight},
                            {"Code", Qt::AlignHCenter}, {"Qty", Qt::Alignment()}};
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(g.textMatrix(0, c), expected[c].heading);
        EXPECT_EQ(g.horizontalHeaderItem(c)->text(), expected[c].heading);
        EXPECT_EQ(g.colAlignment(c), expected[c].align);
    }
    g.setTextMatrix(1, 1, "Amount text");
    EXPECT_EQ(g.item(0, 1)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    g.setTextMatrix(1, 2, "X");
    EXPECT_EQ(g.item(0, 2)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(FlexGridFormat, FormatStringGrowsTheGridButNeverShrinksIt)
{
    FlexGrid g;
    g.setCols(18);
    g.setTextMatrix(0, 16, "TRANSPLANT");
    g.setFormatString(" |<DEPT|<CODE");
    EXPECT_EQ(g.cols(), 18);
    EXPECT_EQ(g.textMatrix(0, 2), "CODE");
    EXPECT_EQ(g.textMatrix(0, 16), "TRANSPLANT");
}

TEST(FlexGridFormat, FormatStringSizesColumnsToTheirHeadingsBlanksIncluded)
{
    FlexGrid g;
    g.setFormatString(" |<DESCRIPTION|<DESCRIPTION                    ");
    EXPECT_GT(g.columnWidth(2), g.columnWidth(1));
    EXPECT_EQ(g.textMatrix(0, 2), "DESCRIPTION                    ");
}

// A column is as wide as its widest text shaped whole: narrow letters many,
// wide letters few, other scripts, blanks, and a column of empty cells.
TEST(FlexGridFormat, ContentWidthIsTheWidestTextShapedWhole)
{
    const QList<QStringList> columns = {
        {"iiiiiiiiiiiiiiii", "WWWWWWW", "Juan", ""},
        {"ab", "مرحبا بالعالم", "漢字漢字漢字"},
        {"x", "DELA CRUZ, JUAN PONCE", "12/13/2026 2:50:00 PM", "   "},
        {"", ""},
    };
    FlexGrid g;
    g.setRows(6);
    g.setCols(int(columns.size()) + 1);
    g.setFormatString(" |H|Heading|Y|A much longer heading");
    const QFontMetrics fm(g.font());
    const QFontMetrics headingFm(g.horizontalHeader()->font());
    for (int c = 0; c < columns.size(); ++c) {
        int widest = 0;
        for (int r = 0; r < columns[c].size(); ++r) {
            g.setTextMatrix(r + 1, c + 1, columns[c][r]);
            widest = qMax(widest, fm.horizontalAdvance(columns[c][r]));
        }
        const int heading = headingFm.horizontalAdvance(g.textMatrix(0, c + 1)) + 16;
        EXPECT_EQ(g.contentWidth(c + 1), widest > 0 ? qMax(heading, widest + 12) : heading) << c;
    }
}

TEST(FlexGridFormat, GeneralColumnsAlignNumbersRightAndTextLeft)
{
    FlexGrid g;
    g.setFormatString(" |Qty|<Code");
    const struct {
        int col;
        QString text;
        Qt::Alignment align;
    } cases[] = {
        {1, "12", Qt::AlignRight},    {1, "1,250.50", Qt::AlignRight}, {1, "-3", Qt::AlignRight},
        {1, "TAB", Qt::AlignLeft},    {1, "", Qt::AlignLeft},          {2, "12", Qt::AlignLeft},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        g.setTextMatrix(1, c.col, c.text);
        EXPECT_EQ(g.item(0, c.col)->textAlignment() & Qt::AlignHorizontal_Mask, c.align);
    }
}

TEST(FlexGridFormat, ColumnWidthsInTwips)
{
    const struct {
        int twips;
        bool hidden;
        int pixels;     // when shown
        int readBack;
    } cases[] = {
        {1500, false, 100, 1500},
        {700, false, 47, 700},
        {2000, false, 133, 2000},
        {1, true, 0, 1},     // too narrow for a pixel: hidden, but reads back as set
        {0, true, 0, 0},
    };
    FlexGrid g;
    g.setCols(3);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.twips);
        g.setColWidthTwips(1, c.twips);
        EXPECT_EQ(g.isColumnHidden(1), c.hidden);
        if (!c.hidden) {
            EXPECT_EQ(g.columnWidth(1), c.pixels);
        }
        EXPECT_EQ(g.colWidthTwips(1), c.readBack);
    }
    g.setColWidthTwips(1, 1500);
    g.setColumnWidth(1, 80);  // resized since: read back from the pixels
    EXPECT_EQ(g.colWidthTwips(1), 1200);
    g.setColWidthTwips(1, -1);
    EXPECT_FALSE(g.isColumnHidden(1));
    EXPECT_EQ(g.columnWidth(1), g.horizontalHeader()->defaultSectionSize());
}

TEST(FlexGridText, RowZeroIsTheHeadingAndDataRowsAreTableRowsPlusOne)
{
    FlexGrid g;
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.cols(), 2);
    g.setCols(3);
    g.setRows(4);
    EXPECT_EQ(g.rowCount(), 3);

    g.setTextMatrix(0, 2, "Amount");
    g.setTextMatrix(3, 2, "15.00");
    EXPECT_EQ(g.horizontalHeaderItem(2)->text(), "Amount");
    EXPECT_EQ(g.item(2, 2)->text(), "15.00");
    EXPECT_EQ(g.textMatrix(3, 2), "15.00");
    EXPECT_EQ(g.textMatrix(2, 2), "");
    EXPECT_EQ(g.textMatrix(0, 1), "");  // an unnamed heading is empty, not "2"

    // Outside the grid: read empty, writes ignored.
    EXPECT_EQ(g.textMatrix(4, 1), "");
    EXPECT_EQ(g.textMatrix(1, 3), "");
    g.setTextMatrix(9, 9, "x");
    EXPECT_EQ(g.rows(), 4);
    g.setRows(0);
    EXPECT_EQ(g.rows(), 1);
}

TEST(FlexGridText, AddItemFillsFromColumnZeroAndRemoveItemRemovesTheRow)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(1);
    g.addItem("\tA\tfirst");
    g.addItem("#\tC\tthird");
    g.addItem("\tB\tsecond", 2);
    EXPECT_EQ(g.rows(), 4);
    EXPECT_EQ(firstColumn(g), QStringList({"A", "B", "C"}));
    EXPECT_EQ(g.textMatrix(3, 0), "#");
    EXPECT_EQ(g.textMatrix(2, 2), "second");

    g.removeItem(1);
    EXPECT_EQ(firstColumn(g), QStringList({"B", "C"}));
    g.removeItem(0);  // the heading row cannot be removed
    EXPECT_EQ(g.rows(), 3);
}

TEST(FlexGridText, ClearEmptiesEveryCellHeadingsIncludedAndKeepsTheShape)
{
    FlexGrid g;
    layOut(g);
    g.appendLine({"A1", "Aspirin"});
    g.appendLine({"B2", "Bandage"});
    g.setCellForeColor(2, 2, Qt::blue);
    g.setColWidthTwips(2, 3000);
    g.clearGrid();
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cols(), 4);
    for (int r = 0; r < g.rows(); ++r)
        for (int c = 0; c < g.cols(); ++c)
            EXPECT_EQ(g.textMatrix(r, c), "") << r << "," << c;
    EXPECT_FALSE(g.cellForeColor(2, 2).isValid());
    EXPECT_EQ(g.colWidthTwips(2), 3000);
    EXPECT_EQ(g.colAlignment(3), Qt::AlignRight);
}

TEST(FlexGridFixedColumn, EveryRowsFirstCellIsGreyAndNotSelectableOrEditable)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(3);
    g.addItem("\tx");
    g.appendLine({"y"});
    for (int r = 0; r < g.rowCount(); ++r) {
        SCOPED_TRACE(r);
        const QTableWidgetItem *fixed = g.item(r, 0);
        ASSERT_NE(fixed, nullptr);
        EXPECT_FALSE(fixed->flags() & Qt::ItemIsSelectable);
        EXPECT_FALSE(fixed->flags() & Qt::ItemIsEditable);
        EXPECT_EQ(fixed->background().color(), g.palette().color(QPalette::Button));
    }
    EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(g.verticalHeader()->isHidden());
}

TEST(FlexGridCurrentCell, DefaultsAndSettersUseGridCoordinates)
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(4);
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 1);

    QSignalSpy moved(&g, &FlexGrid::rowColChanged);
    g.setRow(3);
    g.setCol(2);
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.col(), 2);
    EXPECT_EQ(g.currentRow(), 2);
    ASSERT_GE(moved.count(), 1);
    EXPECT_EQ(moved.last().at(0).toInt(), 3);
    EXPECT_EQ(moved.last().at(1).toInt(), 2);

    g.setText("current");
    EXPECT_EQ(g.textMatrix(3, 2), "current");
    EXPECT_EQ(g.text(), "current");

    g.setRow(0);  // the heading row is never current
    EXPECT_EQ(g.row(), 3);
}

TEST(FlexGridCurrentCell, ClicksReportGridCoordinates)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(4);
    g.resize(400, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

    QSignalSpy clicked(&g, &FlexGrid::cellClickedAt);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualItemRect(g.item(1, 0)).center());
    const QRect dataCell = g.visualRect(g.model()->index(2, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, dataCell.center());
    EXPECT_EQ(g.row(), 3);
    EXPECT_EQ(g.col(), 1);
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g.horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    ASSERT_EQ(clicked.count(), 3);
    EXPECT_EQ(clicked.at(0), QList<QVariant>({2, 0}));
    EXPECT_EQ(clicked.at(1), QList<QVariant>({3, 1}));
    EXPECT_EQ(clicked.at(2), QList<QVariant>({0, 2}));
}

TEST(FlexGridColours, CellRowAndHeadingColoursAndBold)
{
    FlexGrid g;
    layOut(g);
    g.appendLine({"A1"});
    g.appendLine({"B2"});

    g.setRowBackColor(2, Qt::yellow);
    for (int c = 1; c < g.cols(); ++c)
        EXPECT_EQ(g.cellBackColor(2, c), QColor(Qt::yellow)) << c;
    EXPECT_EQ(g.cellBackColor(2, 0), g.palette().color(QPalette::Button));
    EXPECT_FALSE(g.cellBackColor(1, 1).isValid());

    g.setCellForeColor(1, 2, Qt::red);
    g.setCellBackColor(0, 1, Qt::green);
    g.setCellBold(1, 1, true);
    EXPECT_EQ(g.cellForeColor(1, 2), QColor(Qt::red));
    EXPECT_EQ(g.cellBackColor(0, 1), QColor(Qt::green));
    EXPECT_TRUE(g.cellBold(1, 1));
    EXPECT_FALSE(g.cellBold(1, 2));

    g.setCellBackColor(2, 1, QColor());  // invalid: back to the default
    EXPECT_FALSE(g.cellBackColor(2, 1).isValid());
}

TEST(VbColor, ConvertsBbggrrAndSystemColours)
{
    const struct {
        quint32 value;
        QColor colour;
    } cases[] = {
        {0x000000FF, QColor(255, 0, 0)},      {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF0000, QColor(0, 0, 255)},      {0x00FFFFC0, QColor(192, 255, 255)},
        {0x00C0FFFF, QColor(255, 255, 192)},  {0x00FFFFFF, QColor(255, 255, 255)},
        {0x8000000F, QApplication::palette().color(QPalette::Button)},
        {0x80000005, QApplication::palette().color(QPalette::Base)},
        {0x80000008, QApplication::palette().color(QPalette::Text)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ui::vbColor(c.value), c.colour) << std::hex << c.value;
}

TEST(FlexGridRecordset, HeadingsFromColumnNamesAndOneRowPerRecord)
{
    db::Recordset rs(QStringList{"Code", "Name", "Price"});
    rs.appendRow({"A1", "Aspirin", QVariant(12)});
    rs.appendRow({"B2", QVariant(), QVariant(3.5)});
    rs.moveLast();

    FlexGrid g;
    g.setCols(7);
    g.setRows(9);
    g.setCellBackColor(1, 1, Qt::red);
    g.bindRecordset(rs);

    EXPECT_EQ(g.cols(), 4);
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.textMatrix(0, 0), "");
    EXPECT_EQ(g.textMatrix(0, 1), "Code");
    EXPECT_EQ(g.textMatrix(0, 3), "Price");
    EXPECT_EQ(g.textMatrix(1, 2), "Aspirin");
    EXPECT_EQ(g.textMatrix(1, 3), "12");
    EXPECT_EQ(g.textMatrix(2, 2), "");  // NULL
    EXPECT_EQ(g.textMatrix(2, 3), "3.5");
    EXPECT_FALSE(g.cellBackColor(1, 1).isValid());
    EXPECT_EQ(rs.position(), 1);  // binding leaves the recordset where it was

    g.bindRecordset(db::Recordset(QStringList{"Code"}));
    EXPECT_EQ(g.rows(), 2);
    EXPECT_TRUE(g.isEmptyGrid());
    EXPECT_EQ(g.textMatrix(0, 1), "Code");
}

namespace {

// A diagnosis list as the case-rate order lays it out: a description the
// window made the widest, a case rate that holds a short text, and a fee
// and a date that tell the lines apart.
struct GivingWayCase {
    const char *name;
    int gridWidth;
    QList<int> twips;          // columns 1..4
    QStringList cells;         // columns 1..4 of the one data row
    // Columns whose text must show whole.
    QList<int> whole;
    // Columns that may be cut, and must then be the widest text.
    QList<int> cut;
};

const GivingWayCase kGivingWay[] = {
    {"the case rate gives up its room beyond its text first", 640,
     {4300, 4000, 1000, 2000},
     {"COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK", "No case rate.", "12,000", "12/01/2026 09:00:00 AM"},
     {1, 2, 3, 4}, {}},
    {"the two texts give way together, the dates and fees whole", 520,
     {4300, 4000, 1000, 2000},
     {"COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK", "PHIC FIRST CASE RATE, PNEUMONIA, MODERATE RISK", "12,000",
      "12/01/2026 09:00:00 AM"},
     {3, 4}, {1, 2}},
    {"a free text shorter than its room is left as it stands", 520,
     {1500, 6000, 1000, 2000},
     {"OXYGEN", "PHIC FIRST CASE RATE, PNEUMONIA, MODERATE RISK, WITH A VERY LONG NOTE ATTACHED", "12,000",
      "12/01/2026 09:00:00 AM"},
     {1, 3, 4}, {2}},
};

} // namespace

// Where the columns of a grid with a free-text column do not all fit, the
// room beyond a column's text goes first and then the widest text columns
// give way together; the columns
// that tell lines apart (dates, amounts) stay whole, and every column grows
// back to the width the window gave it once the grid is wide enough.
TEST(FlexGridFit, TextColumnsGiveWayFromTheWidestAndTellingColumnsStayWhole)
{
    for (const GivingWayCase &c : kGivingWay) {
        SCOPED_TRACE(c.name);
        FlexGrid g;
        g.setRows(2);
        g.setCols(5);
        g.setFormatString(" |<Description/Diagnosis|<Case Rate/Subgroup|>Hosp. Fee|<Operation Date");
        g.setColWidthTwips(0, 0);
        for (int i = 0; i < c.twips.size(); ++i)
            g.setColWidthTwips(i + 1, c.twips[i]);
        for (int i = 0; i < c.cells.size(); ++i)
            g.setTextMatrix(1, i + 1, c.cells[i]);
        g.setFreeTextColumn(1);
        g.resize(c.gridWidth, 200);
        g.show();
        QApplication::processEvents();

        int total = 0;
        for (int col = 1; col <= 4; ++col)
            total += g.columnWidth(col);

        EXPECT_LE(total, g.viewport()->width());
        for (int col : c.whole)
            EXPECT_GE(g.columnWidth(col), g.contentWidth(col)) << "column " << col;
        QList<int> cut;
        for (int col = 1; col <= 4; ++col)
            if (g.columnWidth(col) < g.contentWidth(col))
                cut << col;
        EXPECT_EQ(cut, c.cut);
        QVariantList marked;
        for (int col : c.cut)
            marked << col;
        EXPECT_EQ(g.property("givingWayColumns").toList(), marked);
        // Cut texts give way at one level: none of them narrower than
        // another by more than a pixel.
        for (int a : cut)
            for (int b : cut)
                EXPECT_LE(std::abs(g.columnWidth(a) - g.columnWidth(b)), 1) << a << " and " << b;

        // Wide enough: every column has the window's width or its text.
        g.resize(1400, 200);
        QApplication::processEvents();
        for (int i = 0; i < c.twips.size(); ++i)
            EXPECT_EQ(g.columnWidth(i + 1), qMax(FlexGrid::twipsToPixels(c.twips[i]), g.contentWidth(i + 1)))
                << "column " << i + 1;
        EXPECT_TRUE(g.property("givingWayColumns").toList().isEmpty());
    }
}

// A list of more columns than its grid shows side by side (the verified
// results' radiology lists): told to, its columns give up the room beyond
// their texts before any scrolls out of view, widest first, but no text is
// cut, and each grows back to its width in twips as the grid widens; untold,
// they keep their widths in twips and scroll.
TEST(FlexGridFit, RoomBeyondTextsGivesWayBeforeColumnsScrollOutOfView)
{
    const QList<int> twips = {3000, 4000, 2000, 1000, 1000};
    const QStringList cells = {"SANTOS, MARIA LOPEZ", "CHEST PA", "12/13/2026 10:00:00 AM", "261101", "301-A"};
    enum Expect { TwipsOrText, FitsWhole, TextsScroll };
    const struct {
        const char *name;
        bool givesWay;
        int gridWidth;
        Expect expect;
        int widenedTo = 0;  // the grid's width once shown, when it changes
    } cases[] = {
        {"untold, the columns keep the window's widths and scroll", false, 600, TwipsOrText},
        {"the room beyond the texts goes, every column in view", true, 600, FitsWhole},
        {"narrower than the texts, every column whole and the rest scrolls from a column's start", true, 300, TextsScroll},
        {"wide enough, the window's widths", true, 1400, TwipsOrText},
        {"shown narrow, then widened: the window's widths again", true, 300, TwipsOrText, 1400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid g;
        g.setRows(2);
        g.setCols(6);
        g.setFormatString(" |<Patient Name|<Examination|<Date Requested|<Adm. No.|<Room");
        g.setColWidthTwips(0, 0);
        for (int i = 0; i < twips.size(); ++i) {
            g.setColWidthTwips(i + 1, twips[i]);
            g.setTextMatrix(1, i + 1, cells[i]);
        }
        g.setRoomBeyondTextsGivesWay(c.givesWay);
        g.resize(c.gridWidth, 200);
        g.show();
        QApplication::processEvents();
        if (c.widenedTo > 0) {
            g.resize(c.widenedTo, 200);
            QApplication::processEvents();
        }

        int total = 0;
        int texts = 0;
        int windows = 0;
        int cutAtEdge = 0;  // the first column past the grid's edge
        for (int col = 1; col <= 5; ++col) {
            if (cutAtEdge == 0 && total + g.columnWidth(col) > g.viewport()->width())
                cutAtEdge = col;
            total += g.columnWidth(col);
            texts += g.contentWidth(col);
            windows += qMax(FlexGrid::twipsToPixels(twips[col - 1]), g.contentWidth(col));
            // No text is ever cut.
            EXPECT_GE(g.columnWidth(col), g.contentWidth(col)) << "column " << col;
            if (c.expect == TwipsOrText)
                EXPECT_EQ(g.columnWidth(col), qMax(FlexGrid::twipsToPixels(twips[col - 1]), g.contentWidth(col)))
                    << "column " << col;
            // The columns from the edge on hold only their texts; those
            // before it take back the room left of the edge.
            if (c.expect == TextsScroll && cutAtEdge > 0 && col >= cutAtEdge)
                EXPECT_EQ(g.columnWidth(col), g.contentWidth(col)) << "column " << col;
        }
        // The list opens with whole columns: none runs across its edge.
        if (c.expect == TextsScroll) {
            ASSERT_GT(cutAtEdge, 1);
            EXPECT_EQ(g.columnViewportPosition(cutAtEdge), g.viewport()->width());
        }
        if (c.expect == FitsWhole) {
            // The case needs texts that fit and widths in twips that do not.
            ASSERT_LT(texts, g.viewport()->width());
            ASSERT_GT(windows, g.viewport()->width());
            EXPECT_LE(total, g.viewport()->width());
        }
        if (c.expect == TextsScroll)
            EXPECT_GT(total, g.viewport()->width());
        EXPECT_TRUE(g.property("givingWayColumns").toList().isEmpty());
    }
}

// A result list of more columns than its grid shows (exam, dates,
// doctor's names and the interpretation): where cutting its texts to their
// headings would still leave the grid scrolling, the cut would hide the
// exam's name and bring nothing into view, so each text stays whole (the
// interpretation no wider than the grid) and the list opens with whole
// columns; where the cut makes every column fit, the texts give way.
TEST(FlexGridFit, TextsStayWholeWhereCuttingThemWouldNotSpareTheScroll)
{
    const QString interpretation = QStringLiteral(
        "Follow-up study. The right lower lobe density has partly cleared. IMPRESSION: Resolving pneumonia, "
        "compared with the study of 12/04, no new infiltrates, no effusion, heart not enlarged.");
    const struct {
        const char *name;
        bool withDoctor;  // the three doctor's-name columns besides
        int gridWidth;
        bool scrolls;
    } cases[] = {
        {"names and interpretation past the grid: texts whole, the list scrolls", true, 540, true},
        {"exam and interpretation fit once cut: they give way", false, 540, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid g;
        g.setRows(2);
        g.setCols(c.withDoctor ? 9 : 6);
        g.setFormatString(c.withDoctor
                              ? " |<Trans. No|<Exam. Name|<Trans. Date|<Result Date|<DR. Lastname|<DR. Firstname"
                                "|<DR. Middlename|<Interpretation"
                              : " |<Trans. No|<Exam. Name|<Trans. Date|<Result Date|<Interpretation");
        g.setColWidthTwips(0, 1);
        QStringList cells = {"XR-261201", "CHEST PA AND LATERAL WITH OBLIQUE VIEWS", "12/11/2026 2:01:30 PM",
                             "12/11/2026 6:01:30 PM"};
        if (c.withDoctor)
            cells << "REYES" << "ANTONIO" << "CRUZ";
        cells << interpretation;
        g.appendLine(cells);
        g.setFreeTextColumn(2);
        g.resize(c.gridWidth, 200);
        g.show();
        QApplication::processEvents();

        const int last = g.cols() - 1;
        const int room = g.viewport()->width();
        int total = 0;
        for (int col = 1; col <= last; ++col)
            total += g.columnWidth(col);
        EXPECT_EQ(total > room, c.scrolls);
        if (c.scrolls) {
            for (int col = 1; col < last; ++col)
                EXPECT_GE(g.columnWidth(col), g.contentWidth(col)) << "column " << col;
            ASSERT_GT(g.contentWidth(last), room);
            EXPECT_GE(g.columnWidth(last), room - 1);
            EXPECT_EQ(g.property("givingWayColumns").toList(), QVariantList{last});
            // No column runs across the grid's edge as the list opens.
            bool atAStart = false;
            for (int col = 1; col <= last; ++col)
                atAStart = atAStart || g.columnViewportPosition(col) == room;
            EXPECT_TRUE(atAStart);
        } else {
            EXPECT_LT(g.columnWidth(2), g.contentWidth(2));
            for (int col : {1, 3, 4})
                EXPECT_GE(g.columnWidth(col), g.contentWidth(col)) << "column " << col;
        }
    }
}

namespace {

// A step of a nurse's work on a shown grid and the fits and column
// measurements it may cost.
struct FitStep {
    const char *name;
    std::function<void(FlexGrid &)> step;
    int fits;
    int measures;
};

const QString kMedicine = QStringLiteral("PARACETAMOL 500MG TABLET Q6 HOURS FOR FEVER");

} // namespace

// A grid fits its columns once for each change of its contents or of the
// width it gives way in, and measures again only the columns whose texts
// changed: resizes that keep its width, colours and a page shown again cost
// nothing; a grid that does not give way does not fit again as it is sized.
TEST(FlexGridFit, FitsOnceForEachChangeOfContentsOrWidth)
{
    for (const int freeText : {1, -1}) {
        SCOPED_TRACE(freeText);
        FlexGrid g;
        g.setRows(2);
        g.setCols(4);
        g.setFormatString(" |<Description|>Qty|>Amount");
        g.setFreeTextColumn(freeText);
        g.resize(300, 200);
        g.show();
        QApplication::processEvents();
        const bool givesWay = freeText >= 0;
        const int shown = 4;
        const QList<FitStep> steps = {
            {"thirty lines filled",
             [](FlexGrid &grid) {
                 for (int r = 1; r <= 30; ++r)
                     grid.appendLine({kMedicine, QString::number(r), QStringLiteral("25.00")});
             },
             1, shown},
            {"the same width, other heights",
             [](FlexGrid &grid) {
                 for (int h : {180, 220, 260, 240}) {
                     grid.resize(300, h);
                     QApplication::processEvents();
                 }
             },
             0, 0},
            {"a line coloured", [](FlexGrid &grid) { grid.setRowBackColor(3, Qt::yellow); }, 0, 0},
            {"hidden and shown again",
             [](FlexGrid &grid) {
                 grid.hide();
                 QApplication::processEvents();
                 grid.show();
             },
             0, 0},
            {"one quantity changed", [](FlexGrid &grid) { grid.setTextMatrix(5, 2, QStringLiteral("1200")); }, 1, 1},
            {"narrower, then wider",
             [](FlexGrid &grid) {
                 grid.resize(260, 240);
                 QApplication::processEvents();
                 grid.resize(700, 240);
             },
             givesWay ? 2 : 0, 0},
        };
        for (const FitStep &s : steps) {
            SCOPED_TRACE(s.name);
            const int fits = g.fitCount();
            const int measures = g.measureCount();
            s.step(g);
            QApplication::processEvents();
            EXPECT_EQ(g.fitCount() - fits, s.fits);
            EXPECT_EQ(g.measureCount() - measures, s.measures);
        }
        // The fitting still holds: every text whole once there is room.
        for (int c = 1; c < 4; ++c)
            EXPECT_GE(g.columnWidth(c), g.contentWidth(c)) << c;
    }
}
