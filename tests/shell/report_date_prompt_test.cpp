#include "ShellFixture.h"

#include "platform/ui/TitleWidth.h"
#include "shell/Reports.h"
#include "shell/frmReport.h"
#include "support/DateTyping.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// A fixed server day, never the machine's: a prompt dated by the desktop
// shows up, and the dates typed below are on the same side of it in every
// run.
const QDateTime kServerTime = db::clockReading(QDate(2026, 3, 10), QTime(23, 40));

class ReportDatePromptTest : public testsupport::ShellTest {
protected:
    db::ClockSetting clock() const override { return {kServerTime, 0}; }

    // Shows the prompt through the report menus' road and acts on it.
    bool ask(const QString &caption, std::function<void(frmReport &)> act)
    {
        dialogs.queue([act](QDialog &dlg) {
            auto *prompt = qobject_cast<frmReport *>(&dlg);
            EXPECT_NE(prompt, nullptr);
            if (prompt)
                act(*prompt);
            return int(QDialog::Rejected);  // as by Esc when the action left it open
        });
        return frmReport::askDates(caption);
    }

    static QDateTimeEdit *picker(frmReport &p, const char *name) { return p.findChild<QDateTimeEdit *>(QLatin1String(name)); }
    static void click(frmReport &p, const char *name) { p.findChild<QPushButton *>(QLatin1String(name))->click(); }
};

} // namespace

TEST_F(ReportDatePromptTest, OpensOnTheServersDateWhichIsTheLatestThatCanBePicked)
{
    gReportDateFrom = QStringLiteral("stale");
    gReportDateTo = QStringLiteral("stale");
    ask(QStringLiteral("Enter Report Date for Income Report"), [](frmReport &p) {
        EXPECT_EQ(p.windowTitle(), "Enter Report Date for Income Report");
        EXPECT_TRUE(gReportDateFrom.isEmpty());
        EXPECT_TRUE(gReportDateTo.isEmpty());
        for (const char *name : {"dtpFrom", "dtpTo"}) {
            QDateTimeEdit *d = picker(p, name);
            EXPECT_EQ(d->date(), kServerTime.date()) << name;
            EXPECT_EQ(d->maximumDate(), kServerTime.date()) << name;
            d->setDate(kServerTime.date().addDays(1));
            EXPECT_EQ(d->date(), kServerTime.date()) << name << " took a day after the server's";
        }
        EXPECT_FALSE(p.windowFlags() & Qt::WindowMinMaxButtonsHint);
    });
    // Without a caption of its own the prompt keeps its own.
    ask(QString(), [](frmReport &p) { EXPECT_EQ(p.windowTitle(), "ENTER Report Date"); });
}

TEST_F(ReportDatePromptTest, TheCaptionIsNeverCutAndTheDatesKeepTheirWidth)
{
    int plainWidth = 0;
    ask(QString(), [&](frmReport &p) { plainWidth = p.width(); });
    for (const char *caption : {"Enter Report Date", "Enter Report Date for Nurse Station Income Detailed Report"}) {
        SCOPED_TRACE(caption);
        ask(QLatin1String(caption), [&](frmReport &p) {
            EXPECT_GE(p.width(), ui::titleBarWidth(p.windowTitle(), p.font()));
            // Widened only, never narrowed.
            EXPECT_GE(p.width(), plainWidth);
        });
    }
}

TEST_F(ReportDatePromptTest, OkHandsOnTheRangeOrRefusesAFromDateAfterTheToDate)
{
    const QDate to = kServerTime.date();
    struct Case {
        const char *name;
        QDate from;
        bool accepted;
    } cases[] = {
        {"a week", to.addDays(-7), true},
        {"one day", to, true},
        {"from the day after", to.addDays(1), false},  // set after the to-date was moved back
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        bool stayedOpen = false;
        const bool answered = ask(QString(), [&](frmReport &p) {
            picker(p, "dtpTo")->setDate(c.accepted ? to : to.addDays(-1));
            picker(p, "dtpFrom")->setDate(c.accepted ? c.from : to);
            click(p, "cmdOption_0");
            stayedOpen = p.result() != QDialog::Accepted;
        });
        EXPECT_EQ(answered, c.accepted);
        EXPECT_EQ(stayedOpen, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(boxes.count(), 0);
            EXPECT_EQ(gReportDateFrom, c.from.toString(QStringLiteral("M/d/yyyy")));
            EXPECT_EQ(gReportDateTo, to.toString(QStringLiteral("M/d/yyyy")));
        } else {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text, "Invalid dates.");
            EXPECT_EQ(boxes.last().title, "Notification");
            EXPECT_EQ(boxes.last().icon, ui::Icon::Information);
            EXPECT_TRUE(gReportDateFrom.isEmpty());
            EXPECT_TRUE(gReportDateTo.isEmpty());
        }
    }
}

TEST_F(ReportDatePromptTest, CancelEscAndTheTitleBarLeaveBothMailboxesEmpty)
{
    struct Case {
        const char *name;
        std::function<void(frmReport &)> close;
    } cases[] = {
        {"Cancel", [](frmReport &p) { click(p, "cmdOption_1"); }},
        {"Esc", [](frmReport &p) { p.reject(); }},
        {"title bar", [](frmReport &p) { p.close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ask(QString(), [&c](frmReport &p) {
            picker(p, "dtpFrom")->setDate(kServerTime.date().addDays(-3));
            c.close(p);
        }));
        EXPECT_TRUE(gReportDateFrom.isEmpty());
        EXPECT_TRUE(gReportDateTo.isEmpty());
    }
}

// Tab goes from one date to the next field, not through month, day and year.
TEST_F(ReportDatePromptTest, TabMovesFromDateToDate)
{
    ask(QStringLiteral("Enter Report Date for Monthly Report"), [](frmReport &p) {
        QDateTimeEdit *from = picker(p, "dtpFrom");
        QDateTimeEdit *to = picker(p, "dtpTo");
        from->setFocus();
        from->setCurrentSectionIndex(0);
        QTest::keyClick(from, Qt::Key_Tab);
        EXPECT_EQ(p.focusWidget(), to);
        QTest::keyClick(to, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(p.focusWidget(), from);
        EXPECT_EQ(from->currentSectionIndex(), 0);
    });
}

// A year typed from a 0 (by mistake, or as on a typewriter's "0" key) is
// refused key by key: while a date is typed the box never shows a year of
// zeros ("0000") nor any year starting with 0, and the year typed after it
// is the one taken.
TEST_F(ReportDatePromptTest, APartlyTypedYearNeverShowsZeros)
{
    const int lastYear = kServerTime.date().year() - 1;
    const struct {
        const char *what;
        bool clearYearFirst;
        QString keys;
    } cases[] = {
        {"a zero first", false, QStringLiteral("0%1").arg(lastYear)},
        {"two zeros first", false, QStringLiteral("00%1").arg(lastYear)},
        {"a zero in the cleared year", true, QStringLiteral("0%1").arg(lastYear)},
        {"the year alone", false, QString::number(lastYear)},
    };
    for (const char *name : {"dtpFrom", "dtpTo"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            QStringList shown;
            QDate typed;
            const bool answered = ask(QString(), [&](frmReport &p) {
                // A range that either typed year keeps in order.
                picker(p, "dtpFrom")->setDate(QDate(lastYear - 1, 1, 1));
                QDateTimeEdit *d = picker(p, name);
                auto *box = d->findChild<QLineEdit *>();
                ASSERT_NE(box, nullptr);
                d->setFocus();
                d->setSelectedSection(QDateTimeEdit::YearSection);
                if (c.clearYearFirst) {
                    QTest::keyClick(d, Qt::Key_Backspace);
                    shown << box->text();
                }
                for (const QChar key : c.keys) {
                    QTest::keyClicks(d, QString(key));
                    shown << box->text();
                }
                // The entry counts once it ends (OK asks the box).
                click(p, "cmdOption_0");
                typed = d->date();
            });
            EXPECT_TRUE(answered);
            for (const QString &text : shown)
                EXPECT_FALSE(text.section(QLatin1Char('/'), 2).startsWith(QLatin1Char('0'))) << text.toStdString();
            EXPECT_EQ(typed.year(), lastYear);
            EXPECT_EQ((qstrcmp(name, "dtpFrom") == 0 ? gReportDateFrom : gReportDateTo).section(QLatin1Char('/'), 2),
                      QString::number(lastYear));
        }
    }
}

// Dates typed key by key as a nurse types them, then OK (clicked, or the
// Enter that ends the typing), however the nurse came into the box: a date
// the box cannot take as typed is refused in words naming what was typed,
// no report runs, and the box shows again its date from before the typing;
// a date typed again is then taken. Qt's box alone runs 02/31/2026 as 02/18,
// 0231 as 02/03, 00/00 and 02/29 of a common year as other days, and
// 02/28/2026 typed with its slashes as 02/10 (the "/" after the month
// skipped the day); under its latest date it drops the keys of an earlier
// year's date whose month and day come after the server's (12/03/2025 on
// 03/10/2026), as 12/03 would pass the latest date while 2026 still shows.
TEST_F(ReportDatePromptTest, ADateTypedIsTakenAsTypedOrRefusedInWords)
{
    const QString notADate = QStringLiteral("%1 is not a date. Please enter a date that is on the calendar.");
    const QString after = QStringLiteral("%1 is after 03/10/2026, the latest date that can be entered.");
    const struct {
        const char *keys;  // '\n' is the Enter key, '\b' Backspace
        QString refusal;   // empty: taken
        const char *taken;
    } cases[] = {
        {"02/31/2026", notADate.arg("02/31/2026"), nullptr},
        {"0231\n", notADate.arg("0231"), nullptr},
        {"00/00", notADate.arg("00/00"), nullptr},
        {"02/29/2026", notADate.arg("02/29/2026"), nullptr},
        {"02/30/2026", notADate.arg("02/30/2026"), nullptr},
        {"02/18/1", notADate.arg("02/18/1"), nullptr},
        {"04/31/2026", notADate.arg("04/31/2026"), nullptr},
        {"03/11/2026", after.arg("03/11/2026"), nullptr},
        {"12/31/2026\n", after.arg("12/31/2026"), nullptr},
        {"02/28/2026", QString(), "2/28/2026"},
        {"2/28/2026", QString(), "2/28/2026"},
        {"02282026\n", QString(), "2/28/2026"},
        {"12/03/2025", QString(), "12/3/2025"},
        {"03/11/2025", QString(), "3/11/2025"},
        {"11/30/2025\n", QString(), "11/30/2025"},
        {"12/31/2025", QString(), "12/31/2025"},
        {"02/29\b8/2026", QString(), "2/28/2026"},
    };
    for (const char *name : {"dtpFrom", "dtpTo"})
    for (const testsupport::DateWay way : testsupport::kEveryDateWay) {
        const bool from = qstrcmp(name, "dtpFrom") == 0;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(name) + " " + testsupport::shownKeys(c.keys) + ", " + testsupport::nameOf(way));
            const QString keys = QString::fromLatin1(c.keys);
            boxes.clear();
            bool stayedOpen = false;
            QString shownAfterRefusal;
            const bool answered = ask(QString(), [&](frmReport &p) {
                if (!from)
                    picker(p, "dtpFrom")->setDate(QDate(2025, 1, 1));
                QDateTimeEdit *d = picker(p, name);
                testsupport::enterDateBox(d, way);
                testsupport::typeDateKeys(d, keys);
                if (!keys.endsWith(QLatin1Char('\n')))
                    QTest::mouseClick(p.findChild<QPushButton *>(QStringLiteral("cmdOption_0")), Qt::LeftButton);
                QApplication::processEvents();
                stayedOpen = p.isVisible() && p.result() != QDialog::Accepted;
                if (!stayedOpen)
                    return;
                EXPECT_TRUE(gReportDateFrom.isEmpty());
                EXPECT_TRUE(gReportDateTo.isEmpty());
                EXPECT_TRUE(p.focusWidget() == d || d->isAncestorOf(p.focusWidget()));
                shownAfterRefusal = d->findChild<QLineEdit *>()->text();
                // Typed again as a date, it is taken.
                testsupport::typeDateKeys(d, QStringLiteral("02/28/2026"));
                QTest::mouseClick(p.findChild<QPushButton *>(QStringLiteral("cmdOption_0")), Qt::LeftButton);
            });
            EXPECT_TRUE(answered);
            EXPECT_EQ(stayedOpen, !c.refusal.isEmpty());
            EXPECT_EQ(boxes.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
            if (!c.refusal.isEmpty())
                EXPECT_EQ(shownAfterRefusal, "03/10/2026");
            EXPECT_EQ(from ? gReportDateFrom : gReportDateTo, c.taken ? c.taken : "2/28/2026");
            EXPECT_EQ(from ? gReportDateTo : gReportDateFrom, from ? "3/10/2026" : "1/1/2025");
        }
    }
}

// Esc closes the prompt as Cancel does, from its date box too.
TEST_F(ReportDatePromptTest, EscClosesThePrompt)
{
    for (const char *name : {"dtpFrom", "dtpTo"}) {
        SCOPED_TRACE(name);
        bool closed = false;
        EXPECT_FALSE(ask(QString(), [&](frmReport &p) {
            QApplication::setActiveWindow(&p);
            QDateTimeEdit *d = picker(p, name);
            testsupport::enterDateBox(d, testsupport::DateWay::Tab);
            testsupport::typeDateKeys(d, QStringLiteral("02/2"));
            QTest::keyClick(d, Qt::Key_Escape);
            closed = !p.isVisible() && p.result() == QDialog::Rejected;
        }));
        EXPECT_TRUE(closed);
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_TRUE(gReportDateFrom.isEmpty());
        EXPECT_TRUE(gReportDateTo.isEmpty());
    }
}
