#pragma once

// Typing into a window's date box as a nurse does: the ways into the box
// and the keys, sent to the real box.

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

// How the nurse comes into a date box.
enum class DateWay {
    Tab,            // the first section picked
    ShiftTab,       // Qt picks the last section (the year of a date box)
    ClickOnMonth,   // the caret falls between the month's digits
    ClickOnDay,
    ClickOnYear,
    ClickThenHome,  // a click on the year, then Home
};

inline const char *nameOf(DateWay way)
{
    switch (way) {
    case DateWay::Tab:
        return "Tab";
    case DateWay::ShiftTab:
        return "Shift+Tab";
    case DateWay::ClickOnMonth:
        return "click on the month";
    case DateWay::ClickOnDay:
        return "click on the day";
    case DateWay::ClickOnYear:
        return "click on the year";
    case DateWay::ClickThenHome:
        return "click on the year, then Home";
    }
    return "";
}

inline constexpr DateWay kEveryDateWay[] = {DateWay::Tab,        DateWay::ShiftTab,   DateWay::ClickOnMonth,
                                            DateWay::ClickOnDay, DateWay::ClickOnYear, DateWay::ClickThenHome};

// Clicks inside the text of the box's n-th run of digits (0 the month of
// MM/dd/yyyy), after its first digit.
inline void clickIntoDigits(QDateTimeEdit *box, int run)
{
    auto *text = box->findChild<QLineEdit *>();
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    int caret = 1;
    int i = 0;
    for (auto it = digits.globalMatch(text->text()); it.hasNext(); ++i) {
        const auto m = it.next();
        if (i == run) {
            caret = int(m.capturedStart()) + 1;
            break;
        }
    }
    QPoint where(0, text->height() / 2);
    while (where.x() < text->width() && text->cursorPositionAt(where) < caret)
        where.rx()++;
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, where);
}

// Brings the focus into the box the way given; its window is made the
// active one first, as the nurse's is.
inline void enterDateBox(QDateTimeEdit *box, DateWay way)
{
    QApplication::setActiveWindow(box->window());
    switch (way) {
    case DateWay::Tab:
        box->setFocus(Qt::TabFocusReason);
        return;
    case DateWay::ShiftTab:
        box->setFocus(Qt::BacktabFocusReason);
        return;
    case DateWay::ClickOnMonth:
    case DateWay::ClickOnDay:
    case DateWay::ClickOnYear:
    case DateWay::ClickThenHome:
        box->setFocus(Qt::MouseFocusReason);
        clickIntoDigits(box, way == DateWay::ClickOnMonth ? 0 : way == DateWay::ClickOnDay ? 1 : 2);
        if (way == DateWay::ClickThenHome)
            QTest::keyClick(box, Qt::Key_Home);
        return;
    }
}

// Types the keys into the box: '\n' is Enter, '\b' Backspace, '\t' Tab.
inline void typeDateKeys(QDateTimeEdit *box, const QString &keys)
{
    for (const QChar key : keys) {
        if (key == QLatin1Char('\n'))
            QTest::keyClick(box, Qt::Key_Return);
        else if (key == QLatin1Char('\b'))
            QTest::keyClick(box, Qt::Key_Backspace);
        else if (key == QLatin1Char('\t'))
            QTest::keyClick(box, Qt::Key_Tab);
        else
            QTest::keyClicks(box, QString(key));
    }
}

// The keys as a test's trace shows them.
inline std::string shownKeys(const QString &keys)
{
    QString shown = keys;
    shown.replace(QLatin1Char('\n'), QStringLiteral("<Enter>"))
        .replace(QLatin1Char('\b'), QStringLiteral("<Backspace>"))
        .replace(QLatin1Char('\t'), QStringLiteral("<Tab>"));
    return shown.toStdString();
}

inline QString notADate(const QString &typed)
{
    return QStringLiteral("%1 is not a date. Please enter a date that is on the calendar.").arg(typed);
}
inline QString afterTheLatest(const QString &typed, const QString &latest)
{
    return QStringLiteral("%1 is after %2, the latest date that can be entered.").arg(typed, latest);
}
inline QString beforeTheEarliest(const QString &typed, const QString &earliest)
{
    return QStringLiteral("%1 is before %2, the earliest date that can be entered.").arg(typed, earliest);
}

// What a window allows in one of its date boxes.
struct DateBoxLimits {
    QDate allowed;           // a day the window allows, other than the one shown
    QDate earliest, latest;  // invalid: none
    // The limits as the refusals name them (a date-and-time box names the
    // moment).
    QString earliestShown, latestShown;
};

// Types into a window's date box, each way into it, the entries every date
// box answers alike, each ended by Tab: a day the window allows (with two-
// and one-digit month and day, as digits alone, and after a typo put right
// with Backspace) is taken; no day of the calendar, and a day past either
// limit, is refused in words naming what was typed (and the limit), and the
// box keeps its date.
inline void expectDatesTypedAsWindowAllows(ui::ScriptedResponder &boxes, QDateTimeEdit *box, const DateBoxLimits &l,
                                           std::initializer_list<DateWay> ways = {DateWay::Tab, DateWay::ShiftTab,
                                                                                 DateWay::ClickOnDay,
                                                                                 DateWay::ClickThenHome})
{
    ASSERT_TRUE(box->isVisible() && box->isEnabled()) << box->objectName().toStdString();
    const QDateTime start = box->dateTime();
    const QDate a = l.allowed;
    struct Entry {
        QString keys;
        QDate taken;
        QString refusal;
    };
    QList<Entry> entries = {
        {a.toString(QStringLiteral("MM/dd/yyyy")), a, {}},
        {a.toString(QStringLiteral("M/d/yyyy")), a, {}},
        {a.toString(QStringLiteral("MMddyyyy")), a, {}},
        {a.toString(QStringLiteral("MM/dd/")) + QStringLiteral("9\b") + a.toString(QStringLiteral("yyyy")), a, {}},
        {QStringLiteral("02/30/2026"), {}, notADate(QStringLiteral("02/30/2026"))},
        {QStringLiteral("02/31/2026"), {}, notADate(QStringLiteral("02/31/2026"))},
        {QStringLiteral("00/00"), {}, notADate(QStringLiteral("00/00"))},
        {QStringLiteral("02/18/1"), {}, notADate(QStringLiteral("02/18/1"))},
    };
    if (l.latest.isValid()) {
        const QString past = l.latest.addDays(1).toString(QStringLiteral("MM/dd/yyyy"));
        entries.append({past, {}, afterTheLatest(past, l.latestShown)});
    }
    if (l.earliest.isValid()) {
        const QString before = l.earliest.addDays(-1).toString(QStringLiteral("MM/dd/yyyy"));
        entries.append({before, {}, beforeTheEarliest(before, l.earliestShown)});
    }
    for (const DateWay way : ways)
        for (const Entry &e : entries) {
            SCOPED_TRACE(box->objectName().toStdString() + ", " + nameOf(way) + ", " + shownKeys(e.keys));
            box->setDateTime(start);
            boxes.clear();
            enterDateBox(box, way);
            typeDateKeys(box, e.keys + QLatin1Char('\t'));
            QApplication::processEvents();
            EXPECT_EQ(boxes.texts(), e.refusal.isEmpty() ? QStringList() : QStringList{e.refusal});
            EXPECT_EQ(box->date(), e.taken.isValid() ? e.taken : start.date());
            EXPECT_EQ(box->time(), start.time());
        }
    box->setDateTime(start);
    boxes.clear();
}

} // namespace testsupport
