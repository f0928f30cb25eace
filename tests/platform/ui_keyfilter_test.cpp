#include "platform/ui/KeyFilter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using ui::KeyFilter;

TEST(KeyFilter, TypedTextIsChangedOrDroppedByMode)
{
    const struct {
        const char *name;
        KeyFilter::Modes modes;
        QString typed;
        QString shown;
    } cases[] = {
        {"upper case", KeyFilter::UpperCase, "dela cruz, juan 2'", "DELA CRUZ, JUAN 2'"},
        {"digits only", KeyFilter::DigitsOnly, "a1b2 3.4-5", "12345"},
        {"quote dropped", KeyFilter::NoQuote, "o'brien's", "obriens"},
        {"quote to backtick", KeyFilter::QuoteToBacktick, "o'brien", "o`brien"},
        {"upper case, quote dropped", KeyFilter::UpperCase | KeyFilter::NoQuote, "o'neil", "ONEIL"},
        {"upper case, backtick", KeyFilter::UpperCase | KeyFilter::QuoteToBacktick, "o'neil", "O`NEIL"},
        {"dropping wins over backtick", KeyFilter::NoQuote | KeyFilter::QuoteToBacktick, "a'b", "ab"},
        {"digits only drops quotes", KeyFilter::DigitsOnly | KeyFilter::QuoteToBacktick, "1'2", "12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit edit;
        KeyFilter::install(&edit, c.modes);
        edit.show();
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.shown);
        EXPECT_EQ(KeyFilter::filterText(c.typed, c.modes), c.shown);
    }
}

TEST(KeyFilter, ControlKeysStillEditUnderDigitsOnly)
{
    QLineEdit edit;
    KeyFilter::install(&edit, KeyFilter::DigitsOnly | KeyFilter::UpperCase);
    edit.show();
    QTest::keyClicks(&edit, "139");
    QTest::keyClick(&edit, Qt::Key_Backspace);       // 13
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClicks(&edit, "2");                    // 123
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);          // 23
    EXPECT_EQ(edit.text(), "23");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);  // select all: not dropped
    QTest::keyClicks(&edit, "7");
    EXPECT_EQ(edit.text(), "7");
}

TEST(KeyFilter, WorksOnTextEditsAndEditableCombos)
{
    QTextEdit remarks;
    KeyFilter::install(&remarks, KeyFilter::UpperCase | KeyFilter::NoQuote);
    remarks.show();
    QTest::keyClicks(&remarks, "pt's bp ok");
    QTest::keyClick(&remarks, Qt::Key_Return);
    QTest::keyClicks(&remarks, "x");
    EXPECT_EQ(remarks.toPlainText(), "PTS BP OK\nX");

    QComboBox combo;
    combo.setEditable(true);
    KeyFilter *filter = KeyFilter::install(&combo, KeyFilter::UpperCase);
    EXPECT_EQ(filter->parent(), combo.lineEdit());
    combo.show();
    QTest::keyClicks(combo.lineEdit(), "ward");
    EXPECT_EQ(combo.currentText(), "WARD");
}

TEST(KeyFilter, ModesCanChangeAfterInstalling)
{
    QLineEdit edit;
    KeyFilter *filter = KeyFilter::install(&edit, KeyFilter::UpperCase);
    edit.show();
    QTest::keyClicks(&edit, "ab");
    filter->setModes(KeyFilter::Modes());
    QTest::keyClicks(&edit, "cd");
    EXPECT_EQ(edit.text(), "ABcd");
}
