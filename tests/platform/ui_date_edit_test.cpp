#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "support/DateTyping.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using testsupport::DateWay;

namespace {

const QString kNotADate = QStringLiteral("%1 is not a date. Please enter a date that is on the calendar.");
const QString kAfter = QStringLiteral("%1 is after %2, the latest date that can be entered.");
const QString kBefore = QStringLiteral("%1 is before %2, the earliest date that can be entered.");

// A window with a text box, a date box and OK, whose OK asks the date box
// before it takes its date, as the program's windows do.
struct Window {
    QDialog dlg;
    QLineEdit *text = new QLineEdit(&dlg);
    ui::DateEdit *box = new ui::DateEdit(&dlg);
    QPushButton *ok = new QPushButton(QStringLiteral("OK"), &dlg);
    QDateTime taken;  // what OK took
    int oks = 0;

    explicit Window(bool withTime = false)
    {
        auto *layout = new QVBoxLayout(&dlg);
        layout->addWidget(text);
        layout->addWidget(box);
        layout->addWidget(ok);
        box->setTimeSpec(Qt::UTC);
        if (withTime) {
            box->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
            box->setDateTimeRange(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC),
                                  QDateTime(QDate(2026, 3, 10), QTime(23, 40), Qt::UTC));
            box->setDateTime(QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC));
        } else {
            box->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
            box->setDateRange(QDate(2020, 1, 1), QDate(2026, 3, 10));
            box->setDate(QDate(2026, 3, 10));
        }
        QObject::connect(ok, &QPushButton::clicked, &dlg, [this] {
            if (ui::DateEdit::refusedIn(dlg))
                return;
            ++oks;
            taken = box->dateTime();
        });
        dlg.show();
        QApplication::setActiveWindow(&dlg);
    }
    QString shown() const { return box->findChild<QLineEdit *>()->text(); }
};

struct Entry {
    const char *keys;  // '\n' Enter, '\b' Backspace
    QDate taken;       // invalid: refused
    QString refusal;
};

} // namespace

// Each date typed, however the box was entered, is taken as typed when it
// lies within the box's limits, or refused in words naming what was typed
// (and the limit it passes); a refused one leaves the box at its date from
// before, tells the nurse once and changes no date. The limits are checked
// on the whole date: a date of an earlier year whose month and day come
// after the latest date's is a date like any other.
TEST(DateEdit, ADateTypedIsTakenAsTypedOrRefusedInWords)
{
    const Entry entries[] = {
        {"02/28/2026\n", QDate(2026, 2, 28), {}},
        {"2/28/2026\n", QDate(2026, 2, 28), {}},
        {"02282026\n", QDate(2026, 2, 28), {}},
        {"2/8/2026\n", QDate(2026, 2, 8), {}},
        {"12/03/2025\n", QDate(2025, 12, 3), {}},
        {"03/11/2025\n", QDate(2025, 3, 11), {}},
        {"11/30/2025\n", QDate(2025, 11, 30), {}},
        {"12/31/2025\n", QDate(2025, 12, 31), {}},
        {"02/29/2024\n", QDate(2024, 2, 29), {}},
        {"03/10/2026\n", QDate(2026, 3, 10), {}},
        {"01/01/2020\n", QDate(2020, 1, 1), {}},
        // A typo put right with Backspace is the date that stands.
        {"02/29\b8/2026\n", QDate(2026, 2, 28), {}},
        {"02/288\b/2026\n", QDate(2026, 2, 28), {}},
        {"02/30/2026\n", {}, kNotADate.arg("02/30/2026")},
        {"02/31/2026\n", {}, kNotADate.arg("02/31/2026")},
        {"0231\n", {}, kNotADate.arg("0231")},
        {"00/00\n", {}, kNotADate.arg("00/00")},
        {"02/18/1\n", {}, kNotADate.arg("02/18/1")},
        {"02/29/2026\n", {}, kNotADate.arg("02/29/2026")},
        {"13/01/2026\n", {}, kNotADate.arg("13/01/2026")},
        {"02/2x/2026\n", {}, kNotADate.arg("02/2x/2026")},
        {"03/11/2026\n", {}, kAfter.arg("03/11/2026", "03/10/2026")},
        {"12/31/2026\n", {}, kAfter.arg("12/31/2026", "03/10/2026")},
        {"12/31/2019\n", {}, kBefore.arg("12/31/2019", "01/01/2020")},
    };
    for (const DateWay way : testsupport::kEveryDateWay)
        for (const Entry &e : entries) {
            SCOPED_TRACE(std::string(testsupport::nameOf(way)) + ", " + testsupport::shownKeys(e.keys));
            ui::ScriptedResponder boxes;
            Window w;
            QSignalSpy changed(w.box, &QDateTimeEdit::dateChanged);
            testsupport::enterDateBox(w.box, way);
            testsupport::typeDateKeys(w.box, QString::fromLatin1(e.keys));
            EXPECT_EQ(boxes.texts(), e.refusal.isEmpty() ? QStringList() : QStringList{e.refusal});
            EXPECT_EQ(w.box->date(), e.taken.isValid() ? e.taken : QDate(2026, 3, 10));
            EXPECT_EQ(w.shown(), w.box->date().toString(QStringLiteral("MM/dd/yyyy")));
            EXPECT_EQ(changed.count(), e.taken.isValid() && e.taken != QDate(2026, 3, 10) ? 1 : 0);
            EXPECT_TRUE(w.box->hasFocus());
            // Enter pressed OK, the window's default button, when the date
            // was taken; nothing is told twice when OK is pressed again.
            EXPECT_EQ(w.oks, e.refusal.isEmpty() ? 1 : 0);
            w.ok->click();
            EXPECT_EQ(boxes.count(), e.refusal.isEmpty() ? 0 : 1);
        }
}

// An entry of some sections only is what those sections say over the date
// before, from the section it was begun in.
TEST(DateEdit, AnEntryOfSomeSectionsFillsThemFromWhereItBegan)
{
    const struct {
        DateWay way;
        const char *keys;
        QDate taken;
        QString refusal;
    } cases[] = {
        {DateWay::Tab, "2\n", QDate(2026, 2, 10), {}},
        {DateWay::Tab, "02/28\n", QDate(2026, 2, 28), {}},
        {DateWay::ClickOnDay, "3\n", QDate(2026, 3, 3), {}},
        {DateWay::ClickOnDay, "31\n", {}, kNotADate.arg("31")},
        {DateWay::ShiftTab, "2025\n", QDate(2025, 3, 10), {}},
        {DateWay::ShiftTab, "02025\n", QDate(2025, 3, 10), {}},
        {DateWay::ClickOnYear, "2024\n", QDate(2024, 3, 10), {}},
        {DateWay::ShiftTab, "1\n", {}, kNotADate.arg("1")},
        {DateWay::ShiftTab, "00/00\n", {}, kNotADate.arg("00/00")},
        {DateWay::ShiftTab, "12/03\n", {}, kAfter.arg("12/03", "03/10/2026")},
        {DateWay::Tab, "2027\n", {}, kNotADate.arg("2027")},
        {DateWay::Tab, "\b\b\n", QDate(2026, 3, 10), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(testsupport::nameOf(c.way)) + ", " + testsupport::shownKeys(c.keys));
        ui::ScriptedResponder boxes;
        Window w;
        // 31 is no day of the month shown before (February).
        if (qstrcmp(c.keys, "31\n") == 0)
            w.box->setDate(QDate(2026, 2, 10));
        const QDate before = w.box->date();
        testsupport::enterDateBox(w.box, c.way);
        testsupport::typeDateKeys(w.box, QString::fromLatin1(c.keys));
        EXPECT_EQ(boxes.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        EXPECT_EQ(w.box->date(), c.taken.isValid() ? c.taken : before);
    }
}

// However the entry ends (Enter, Tab, OK clicked or pressed, a click on
// another box), a refused one is told exactly once, by OK when OK asks it
// first, and OK then takes no date; the box is where the nurse types again.
TEST(DateEdit, ARefusedEntryIsToldOnceHoweverItEnds)
{
    enum class End { Enter, Tab, ClickOk, PressOk, ShortcutOk, ClickOtherBox };
    const struct {
        const char *name;
        End end;
        bool okRuns;  // OK was pressed (Enter presses it as the default button)
    } ends[] = {
        {"Enter", End::Enter, true},         {"Tab", End::Tab, false},
        {"OK clicked", End::ClickOk, true},   {"OK pressed by the program", End::PressOk, true},
        {"OK by its shortcut", End::ShortcutOk, true}, {"a click on another box", End::ClickOtherBox, false},
    };
    for (const auto &end : ends)
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(std::string(end.name) + (refused ? ", refused" : ", taken"));
            ui::ScriptedResponder boxes;
            Window w;
            QSignalSpy changed(w.box, &QDateTimeEdit::dateChanged);
            testsupport::enterDateBox(w.box, DateWay::Tab);
            testsupport::typeDateKeys(w.box, refused ? QStringLiteral("02/31/2026") : QStringLiteral("12/03/2025"));
            switch (end.end) {
            case End::Enter:
                QTest::keyClick(w.box, Qt::Key_Return);
                break;
            case End::Tab:
                QTest::keyClick(w.box, Qt::Key_Tab);
                break;
            case End::ClickOk:
                QTest::mouseClick(w.ok, Qt::LeftButton);
                break;
            case End::PressOk:
                w.ok->click();
                break;
            case End::ShortcutOk:
                // What a button's Alt+letter does: the button takes the focus
                // at once and clicks a moment later, after the events between.
                w.ok->setFocus(Qt::ShortcutFocusReason);
                QApplication::processEvents();
                w.ok->click();
                break;
            case End::ClickOtherBox:
                QTest::mouseClick(w.text, Qt::LeftButton);
                break;
            }
            QApplication::processEvents();
            EXPECT_EQ(boxes.texts(), refused ? QStringList{kNotADate.arg("02/31/2026")} : QStringList());
            EXPECT_EQ(w.box->date(), refused ? QDate(2026, 3, 10) : QDate(2025, 12, 3));
            EXPECT_EQ(changed.count(), refused ? 0 : 1);
            EXPECT_EQ(w.oks, end.okRuns && !refused ? 1 : 0);
            if (refused)
                EXPECT_TRUE(w.box->hasFocus());
            // Asked again, nothing more is told.
            w.ok->click();
            QApplication::processEvents();
            EXPECT_EQ(boxes.count(), refused ? 1 : 0);
        }
}

// A date-and-time box reads the date and the time alike: a date alone keeps
// the time shown, a time alone the date; its limits are moments.
TEST(DateEdit, ADateAndTimeBoxTakesTheDateAndTheTimeAsTyped)
{
    const QString latest = QStringLiteral("03/10/2026 11:40:00 PM");
    const QString earliest = QStringLiteral("03/01/2026 08:00:00 AM");
    const struct {
        DateWay way;
        const char *keys;
        QDateTime taken;
        QString refusal;
    } cases[] = {
        {DateWay::Tab, "03/05/2026\n", QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC), {}},
        {DateWay::Tab, "03/05/2026 02:30:15 PM\n", QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15), Qt::UTC), {}},
        {DateWay::Tab, "3/5/2026 2:30 pm\n", QDateTime(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC), {}},
        {DateWay::Tab, "03052026\n", QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC), {}},
        {DateWay::ShiftTab, "03/02/2026\n", QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC), {}},
        {DateWay::ClickOnYear, "03/02/2026\n", QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC), {}},
        {DateWay::ClickOnDay, "4\n", QDateTime(QDate(2026, 3, 4), QTime(10, 0), Qt::UTC), {}},
        {DateWay::Tab, "02/30/2026 10:00:00 AM\n", {}, kNotADate.arg("02/30/2026 10:00:00 AM")},
        {DateWay::Tab, "03/05/2026 13:00:00 PM\n", {},
         QStringLiteral("03/05/2026 13:00:00 PM is not a time of day. Please enter a time that is on the clock.")},
        {DateWay::Tab, "03/10/2026 11:50:00 PM\n", {}, kAfter.arg("03/10/2026 11:50:00 PM", latest)},
        {DateWay::Tab, "03/01/2026 07:59:00 AM\n", {}, kBefore.arg("03/01/2026 07:59:00 AM", earliest)},
        {DateWay::Tab, "02/28/2026\n", {}, kBefore.arg("02/28/2026", earliest)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(testsupport::nameOf(c.way)) + ", " + testsupport::shownKeys(c.keys));
        ui::ScriptedResponder boxes;
        Window w(true);
        EXPECT_TRUE(w.box->showsTime());
        testsupport::enterDateBox(w.box, c.way);
        testsupport::typeDateKeys(w.box, QString::fromLatin1(c.keys));
        EXPECT_EQ(boxes.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        EXPECT_EQ(w.box->dateTime(), c.taken.isValid() ? c.taken : QDateTime(QDate(2026, 3, 10), QTime(10, 0), Qt::UTC));
    }
    // A time typed after a click on the hour is that time of the date shown.
    const struct {
        const char *keys;
        QTime taken;
        QString refusal;
    } times[] = {
        {"11:45\n", QTime(11, 45), {}},
        {"9\n", QTime(9, 0), {}},
        {"13\n", {}, QStringLiteral("13 is not a time of day. Please enter a time that is on the clock.")},
        {"11:61\n", {}, QStringLiteral("11:61 is not a time of day. Please enter a time that is on the clock.")},
    };
    for (const auto &t : times) {
        SCOPED_TRACE(testsupport::shownKeys(t.keys));
        ui::ScriptedResponder boxes;
        Window w(true);
        w.box->setFocus(Qt::MouseFocusReason);
        testsupport::clickIntoDigits(w.box, 3);
        testsupport::typeDateKeys(w.box, QString::fromLatin1(t.keys));
        EXPECT_EQ(boxes.texts(), t.refusal.isEmpty() ? QStringList() : QStringList{t.refusal});
        EXPECT_EQ(w.box->dateTime(), QDateTime(QDate(2026, 3, 10), t.taken.isValid() ? t.taken : QTime(10, 0), Qt::UTC));
    }
    // A box of the time alone (the notes' and the orders' times) reads a
    // time typed from its first section, keeping its date.
    const struct {
        const char *keys;
        QTime taken;
    } timeAlone[] = {{"02:30:15 PM\n", QTime(14, 30, 15)}, {"2:30 pm\n", QTime(14, 30)}, {"25:00\n", {}}};
    for (const auto &t : timeAlone) {
        SCOPED_TRACE(testsupport::shownKeys(t.keys));
        ui::ScriptedResponder boxes;
        Window w;
        w.box->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
        w.box->setTime(QTime(10, 0));
        testsupport::enterDateBox(w.box, DateWay::Tab);
        testsupport::typeDateKeys(w.box, QString::fromLatin1(t.keys));
        EXPECT_EQ(boxes.texts(), t.taken.isValid() ? QStringList()
                                                   : QStringList{QStringLiteral("25:00 is not a time of day. Please "
                                                                                "enter a time that is on the clock.")});
        EXPECT_EQ(w.box->time(), t.taken.isValid() ? t.taken : QTime(10, 0));
        EXPECT_EQ(w.box->date(), QDate(2026, 3, 10));
    }
    // A keyboard sends the Shift of ":" and of "PM" as a key of its own: it
    // belongs to the entry, which goes on.
    {
        ui::ScriptedResponder boxes;
        Window w;
        w.box->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
        w.box->setTime(QTime(10, 0));
        testsupport::enterDateBox(w.box, DateWay::Tab);
        const auto shifted = [&](Qt::Key key) {
            QTest::keyPress(w.box, Qt::Key_Shift);
            QTest::keyClick(w.box, key, Qt::ShiftModifier);
            QTest::keyRelease(w.box, Qt::Key_Shift);
        };
        QTest::keyClicks(w.box, QStringLiteral("2"));
        shifted(Qt::Key_Colon);
        QTest::keyClicks(w.box, QStringLiteral("30 "));
        shifted(Qt::Key_P);
        shifted(Qt::Key_M);
        QTest::keyClick(w.box, Qt::Key_Tab);
        EXPECT_EQ(boxes.texts(), QStringList());
        EXPECT_EQ(w.box->time(), QTime(14, 30));
    }
}

// The arrows, the program's dates and the calendar keep to the limits as
// Qt's box does; the keys typed are shown as typed until the entry ends.
TEST(DateEdit, TheArrowsKeepToTheLimitsAndTheKeysShowAsTyped)
{
    ui::ScriptedResponder boxes;
    Window w;
    testsupport::enterDateBox(w.box, DateWay::ClickOnDay);
    QTest::keyClick(w.box, Qt::Key_Up);
    EXPECT_EQ(w.box->date(), QDate(2026, 3, 10));
    QTest::keyClick(w.box, Qt::Key_Down);
    EXPECT_EQ(w.box->date(), QDate(2026, 3, 9));
    w.box->setDate(QDate(2026, 4, 1));
    EXPECT_EQ(w.box->date(), QDate(2026, 3, 10));
    testsupport::enterDateBox(w.box, DateWay::Tab);
    testsupport::typeDateKeys(w.box, QStringLiteral("12/03/20"));
    EXPECT_EQ(w.shown(), "12/03/20");
    QTest::keyClick(w.box, Qt::Key_Backspace);
    EXPECT_EQ(w.shown(), "12/03/2");
    testsupport::typeDateKeys(w.box, QStringLiteral("025"));
    EXPECT_EQ(w.shown(), "12/03/2025");
    // Shown as typed even where Qt's box would show a date of its own.
    testsupport::typeDateKeys(w.box, QStringLiteral("\b\b\b\b\b\b\b\b\b\b02/30/2026"));
    EXPECT_EQ(w.shown(), "02/30/2026");
    testsupport::typeDateKeys(w.box, QStringLiteral("\b\b\b\b\b\b\b\b\b\b12/03/2025"));
    // Until it ends, the entry is no date of the box.
    EXPECT_EQ(w.box->date(), QDate(2026, 3, 10));
    // An arrow ends it, then steps from the date it made.
    QTest::keyClick(w.box, Qt::Key_Down);
    EXPECT_EQ(w.box->date(), QDate(2025, 11, 3));
    EXPECT_EQ(boxes.count(), 0);
    // A box only shown takes no keys.
    w.box->setReadOnly(true);
    testsupport::typeDateKeys(w.box, QStringLiteral("02/28/2026\n"));
    EXPECT_EQ(w.shown(), "11/03/2025");
    EXPECT_EQ(w.box->date(), QDate(2025, 11, 3));
}

// The entries every window's date box is walked with, in both date forms
// the program shows.
TEST(DateEdit, EveryWaysEntriesInBothForms)
{
    for (const char *format : {"MM/dd/yyyy", "M/d/yyyy"}) {
        SCOPED_TRACE(format);
        ui::ScriptedResponder boxes;
        Window w;
        w.box->setDisplayFormat(QLatin1String(format));
        testsupport::expectDatesTypedAsWindowAllows(
            boxes, w.box, {QDate(2025, 12, 3), QDate(2020, 1, 1), QDate(2026, 3, 10),
             format[1] == QLatin1Char('M') ? "01/01/2020" : "1/1/2020", format[1] == QLatin1Char('M') ? "03/10/2026" : "3/10/2026"});
    }
}
