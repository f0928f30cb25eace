#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A grid on a shown window, its column drawn narrower than the text it gets.
struct ShownGrid {
    QWidget window;
    ui::FlexGrid *grid = new ui::FlexGrid(&window);
    ShownGrid()
    {
        grid->setGeometry(0, 0, 300, 150);
        grid->setCols(4);
        grid->setColWidthTwips(1, 600);   // 40 px
        grid->setColWidthTwips(2, 0);     // hidden
        grid->setColWidthTwips(3, 600);
        window.resize(320, 170);
        window.show();
        QApplication::processEvents();
    }
};

// Whether cells are filled before or after the grid is shown, one by one or
// in rows, every shown column ends as wide as its heading and longest text,
// and a hidden column stays hidden; a window that turns fitting off keeps
// its widths.
TEST(GridColumns, FitTheirContentOnceFilledUnlessTheWindowSaysOtherwise)
{
    struct Fill {
        const char *name;
        std::function<void(ui::FlexGrid &)> fill;
    };
    const Fill fills[] = {
        {"a cell", [](ui::FlexGrid &g) { g.setTextMatrix(1, 1, QStringLiteral("12/14/2026 05:55:29 PM")); }},
        {"a heading", [](ui::FlexGrid &g) { g.setTextMatrix(0, 1, QStringLiteral("Date/Time Requested")); }},
        {"a line", [](ui::FlexGrid &g) { g.addItem(QStringLiteral("\tGAUZE-4X4-STERILE\tx\tWX400123")); }},
        {"headings", [](ui::FlexGrid &g) { g.setFormatString(QStringLiteral("|<Credit Memo No.")); }},
    };
    for (const Fill &f : fills) {
        SCOPED_TRACE(f.name);
        ShownGrid shown;
        ui::FlexGrid &g = *shown.grid;
        g.setColWidthTwips(2, 0);
        f.fill(g);
        QApplication::processEvents();
        for (int c : {1, 3})
            EXPECT_GE(g.columnWidth(c), g.contentWidth(c)) << "column " << c;
        EXPECT_TRUE(g.isColumnHidden(2));
    }

    ShownGrid kept;
    kept.grid->setColumnsFitContents(false);
    kept.grid->setTextMatrix(1, 1, QStringLiteral("12/14/2026 05:55:29 PM"));
    QApplication::processEvents();
    EXPECT_EQ(kept.grid->columnWidth(1), 40);

    // A grid filled while hidden fits as it is shown.
    QWidget window;
    auto *later = new ui::FlexGrid(&window);
    later->setCols(2);
    later->setColWidthTwips(1, 600);
    later->setTextMatrix(1, 1, QStringLiteral("CASTILLO, VICTOR NAVARRO"));
    window.show();
    QApplication::processEvents();
    EXPECT_GE(later->columnWidth(1), later->contentWidth(1));
}

// A text box the program fills while the nurse works elsewhere shows the
// start of its text, before and after it is shown and when she leaves it;
// the box she types in keeps her cursor.
TEST(TextBoxes, ShowTheStartOfATextTheProgramPutsInThem)
{
    const QString name = QStringLiteral("DEL ROSARIO, LOURDES MACARAEG");
    QWidget window;
    auto *before = new QLineEdit(&window);
    before->setText(name);
    auto *after = new QLineEdit(&window);
    auto *typing = new QLineEdit(&window);
    for (QLineEdit *e : {before, after, typing})
        e->resize(60, 24);
    window.show();
    QApplication::processEvents();
    after->setText(name);
    EXPECT_EQ(before->cursorPosition(), 0);
    EXPECT_EQ(after->cursorPosition(), 0);

    QApplication::setActiveWindow(&window);
    typing->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(typing->hasFocus());
    typing->setText(name);
    EXPECT_EQ(typing->cursorPosition(), name.size());
    // Left, the box the program filled shows its start; one typed in keeps
    // the nurse's cursor.
    after->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(typing->cursorPosition(), 0);
    QTest::keyClicks(after, "X");
    typing->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(after->cursorPosition(), 1);
}

} // namespace
