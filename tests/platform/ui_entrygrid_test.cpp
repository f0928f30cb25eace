#include "platform/ui/CellTable.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/EntryLines.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using ui::EntryGrid;

namespace {

struct Fixture {
    QWidget window;
    EntryGrid *grid = new EntryGrid(&window);
    QLineEdit *box = new QLineEdit(&window);
    Fixture()
    {
        grid->setRows(3);
        grid->setCols(8);
        for (int c = 0; c < 8; ++c)
            grid->setColWidthTwips(c, 900);
        grid->setColWidthTwips(7, 1);  // too narrow for the box
        grid->attachEditor(box);
        grid->excluded = {0, 3, 6, 5};
        grid->maxLengths = {0, 3, 8, 35, 0, 0, 0, 0};
        grid->numericColumns = {4};
        window.resize(900, 300);
        window.show();
        QApplication::processEvents();
    }
};

} // namespace

TEST(EntryGrid, TheBoxSitsOnTheCurrentCellAndSkipsExcludedColumns)
{
    Fixture f;
    f.grid->setTextMatrix(1, 2, "ABC");
    f.grid->moveTo(1, 2);
    EXPECT_TRUE(f.box->isVisible());
    EXPECT_EQ(f.box->text(), "ABC");
    EXPECT_EQ(ui::KeyFilter::of(f.box)->limit(), 8);
    QTest::keyClick(f.box, Qt::Key_End);
    EXPECT_EQ(f.grid->col(), 4);  // 3 excluded
    QTest::keyClick(f.box, Qt::Key_End);
    EXPECT_EQ(f.grid->col(), 4);  // 5 and 6 excluded, 7 too narrow
    QTest::keyClick(f.box, Qt::Key_Home);
    EXPECT_EQ(f.grid->col(), 2);
    QTest::keyClick(f.box, Qt::Key_Down);
    EXPECT_EQ(f.grid->row(), 2);
    EXPECT_EQ(f.grid->col(), 2);
    // On an excluded column the box is not shown.
    f.grid->moveTo(1, 3);
    EXPECT_FALSE(f.box->isVisible());
}

TEST(EntryGrid, TypingIsFilteredByColumn)
{
    Fixture f;
    f.grid->moveTo(1, 2);
    QTest::keyClicks(f.box, "ab'c1");
    EXPECT_EQ(f.box->text(), "ABC1");
    f.grid->moveTo(1, 4);
    QTest::keyClicks(f.box, "1a./2'-");
    EXPECT_EQ(f.box->text(), "1./2");
}

// A paste into a cell meets the column's rules as typing does, and one
// longer than the column holds is refused whole in words naming the column;
// typing stops at the length. A pasted apostrophe stays.
TEST(EntryGrid, APasteMeetsTheColumnsRulesAndIsRefusedWholeWhenTooLong)
{
    Fixture f;
    f.grid->setTextMatrix(0, 3, "Remarks");
    f.grid->excluded = {0, 5, 6};
    const struct {
        const char *name;
        int col;
        QString pasted, kept;
        bool refused;
    } cases[] = {
        {"letters upper-cased", 2, "ab-1", "AB-1", false},
        {"exactly the length", 3, QString(35, QLatin1Char('r')), QString(35, QLatin1Char('R')), false},
        {"one over the length", 3, QString(36, QLatin1Char('r')), "", true},
        {"a long paste", 3, QString(5000, QLatin1Char('r')), "", true},
        {"a quote kept", 3, "o'neil's", "O'NEIL'S", false},
        {"numeric column", 4, "12 pcs.", "12.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        f.grid->moveTo(1, c.col);
        ASSERT_TRUE(f.box->isVisible());
        f.box->clear();
        f.box->setFocus();
        ui::ScriptedResponder shown;
        QApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(f.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.box->text(), c.kept);
        ASSERT_EQ(shown.count(), c.refused ? 1 : 0);
        if (c.refused)
            EXPECT_EQ(shown.last().text, ui::KeyFilter::tooLongMessage("Remarks", 35));
    }
    f.grid->moveTo(1, 3);
    f.box->clear();
    QTest::keyClicks(f.box, QString(40, QLatin1Char('x')));
    EXPECT_EQ(f.box->text(), QString(35, QLatin1Char('X')));
}

TEST(EntryGrid, EnterAndFunctionKeysGoToTheWindowAndLeavingMovesNothing)
{
    Fixture f;
    QSignalSpy enter(f.grid, &EntryGrid::enterPressed);
    QSignalSpy keys(f.grid, &EntryGrid::functionKey);
    QSignalSpy left(f.grid, &EntryGrid::cellLeft);
    f.grid->moveTo(1, 1);
    f.box->setFocus();
    QTest::keyClick(f.box, Qt::Key_Return);
    ASSERT_EQ(enter.size(), 1);
    EXPECT_EQ(enter.first().value(1).toInt(), 1);
    QTest::keyClick(f.box, Qt::Key_F3);
    EXPECT_EQ(keys.size(), 1);
    // Hiding the focused box leaves the current cell where it was.
    f.grid->moveTo(1, 2);
    EXPECT_EQ(f.grid->col(), 2);
    ASSERT_GE(left.size(), 1);
    EXPECT_EQ(left.last().value(1).toInt(), 1);
}

TEST(MemoryTable, RowsAndCells)
{
    ui::MemoryTable t(4);
    EXPECT_EQ(t.rows(), 2);
    t.setRow(1, {"A", "B"});
    t.appendRow();
    t.setCell(2, 3, "Z");
    t.setCell(9, 9, "ignored");
    EXPECT_EQ(t.cell(1, 2), "B");
    EXPECT_EQ(t.cell(9, 9), "");
    t.removeRow(1);
    EXPECT_EQ(t.rows(), 2);
    EXPECT_EQ(t.cell(1, 3), "Z");
}

namespace {

// Deleting a line: a line without entry is refused with a note, any other
// goes only on Yes; the only line is emptied, another removed, and the
// lines are numbered again.
TEST(EntryLines, DeleteAsksThenRemovesOrEmptiesAndRenumbers)
{
    struct Case {
        bool hasEntry;
        ui::Answer answer;
        bool allowed;
        const char *title;
    } cases[] = {
        {false, ui::Answer::Yes, false, "Notification"},
        {true, ui::Answer::No, false, "Confirmation"},
        {true, ui::Answer::Yes, true, "Confirmation"},
    };
    for (const Case &c : cases) {
        ui::ScriptedResponder boxes;
        boxes.queue(c.answer);
        EXPECT_EQ(ui::confirmLineDelete(c.hasEntry, ui::deleteQuestion("PARACETAMOL")), c.allowed);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().title, QLatin1String(c.title));
        EXPECT_EQ(boxes.last().text, c.hasEntry ? QStringLiteral("Are you sure to delete PARACETAMOL?")
                                                : QStringLiteral("Row cannot be deleted because there are no entries yet."));
    }

    // Only what stands from column 1 on, more than blanks, is an entry.
    ui::MemoryTable blank(4, 2);
    blank.setCell(1, 0, "1");
    blank.setCell(1, 3, "   ");
    EXPECT_FALSE(ui::rowHasEntry(blank, 1));
    blank.setCell(1, 2, "X");
    EXPECT_TRUE(ui::rowHasEntry(blank, 1));

    ui::MemoryTable t(4, 4);
    for (int r = 1; r < 4; ++r)
        t.setRow(r, {QStringLiteral("A%1").arg(r), QStringLiteral("B%1").arg(r), QStringLiteral("C%1").arg(r)});
    EXPECT_TRUE(ui::removeOrEmptyLine(t, 2, 4));
    ui::renumberLines(t);
    ASSERT_EQ(t.rows(), 3);
    EXPECT_EQ(t.cell(2, 1), "A3");
    EXPECT_EQ(t.cell(1, 0), "1");
    EXPECT_EQ(t.cell(2, 0), "2");
    EXPECT_TRUE(ui::removeOrEmptyLine(t, 1, 4));
    // The only line stays, emptied up to the given column count.
    EXPECT_FALSE(ui::removeOrEmptyLine(t, 1, 3));
    ASSERT_EQ(t.rows(), 2);
    EXPECT_EQ(t.cell(1, 1), "");
    EXPECT_EQ(t.cell(1, 2), "");
    EXPECT_EQ(t.cell(1, 3), "C3");
}

} // namespace

// Columns widen to their content once a line is filled, while the nurse is
// already typing in the next cell: the box goes with its cell.
TEST(EntryGrid, TheOpenBoxFollowsItsCellWhenColumnsBeforeItWiden)
{
    Fixture f;
    f.grid->moveTo(1, 4);
    ASSERT_TRUE(f.box->isVisible());
    const auto cellRect = [&] { return f.grid->visualRect(f.grid->model()->index(0, 4)); };
    EXPECT_EQ(f.box->geometry(), cellRect());
    f.grid->setColumnWidth(2, f.grid->columnWidth(2) + 80);
    EXPECT_EQ(f.box->geometry(), cellRect());
    f.grid->setTextMatrix(1, 1, QStringLiteral("A LONGER ITEM DESCRIPTION THAN THE COLUMN"));
    f.grid->widenColumnsToContents();
    EXPECT_EQ(f.box->geometry(), cellRect());
    EXPECT_EQ(f.grid->col(), 4);
}

// A code typed longer than its cell reads whole as it is typed: the box
// widens over the next cells from the cell's left edge, and goes back to
// the cell's width for a shorter text.
TEST(EntryGrid, TheBoxWidensToWhatIsTypedIntoANarrowCell)
{
    Fixture f;
    f.grid->setGeometry(0, 0, 880, 280);
    f.grid->maxLengths[2] = 20;
    QApplication::processEvents();
    f.grid->moveTo(1, 2);
    ASSERT_TRUE(f.box->isVisible());
    const QRect cell = f.grid->visualRect(f.grid->model()->index(0, 2));
    f.box->setFocus();
    QTest::keyClicks(f.box, QStringLiteral("OX-TANK-01"));
    ASSERT_EQ(f.box->text(), QStringLiteral("OX-TANK-01"));
    EXPECT_EQ(f.box->geometry().topLeft(), cell.topLeft());
    EXPECT_GT(f.box->width(), f.box->fontMetrics().horizontalAdvance(f.box->text()));
    EXPECT_GT(f.box->width(), cell.width());
    f.box->setText(QStringLiteral("OX"));
    EXPECT_EQ(f.box->geometry(), cell);
}
