#include "WardFixture.h"

#include "patients/KeptChart.h"
#include "patients/Patients.h"
#include "patients/frmFinal.h"
#include "shell/mdiOrMenu.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

using testsupport::WardTest;

namespace {

// What the nurse sees of a chart, one line a fact, by a walk of its widgets:
// every control with a name of its own, as its class shows it. Two charts
// that show the same stay the same way give the same lines.
QStringList seen(frmFinal &chart)
{
    QStringList out;
    out << QStringLiteral("title=") + chart.windowTitle();
    auto add = [&](const QString &name, const char *what, const QVariant &v) {
        out << name + QLatin1Char('.') + QLatin1String(what) + QLatin1Char('=') + v.toString();
    };
    for (QWidget *w : chart.findChildren<QWidget *>()) {
        QString n = w->objectName();
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")))
            continue;
        // A tab bar's scroll buttons are its own: whether its arrows are
        // enabled is Qt's record of the tabs it last scrolled to (with
        // hidden tabs last, the right one greys once any tab was chosen);
        // what the nurse sees of the bar is read below, the tab it shows
        // first.
        if (qobject_cast<QTabBar *>(w->parentWidget()))
            continue;
        add(n, "class", QString::fromLatin1(w->metaObject()->className()));
        add(n, "visible", w->isVisible());
        add(n, "enabled", w->isEnabled());
        add(n, "style", w->styleSheet());
        add(n, "tip", w->toolTip());
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            add(n, "text", e->text());
            add(n, "cursor", e->cursorPosition());
            add(n, "selected", e->selectedText());
            add(n, "undo", e->isUndoAvailable());
            add(n, "readOnly", e->isReadOnly());
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            add(n, "text", m->toPlainText());
            add(n, "cursor", m->textCursor().position());
            add(n, "undo", m->document()->isUndoAvailable());
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            add(n, "text", l->text());
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            add(n, "text", b->text());
            add(n, "checked", b->isChecked());
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < c->count(); ++i)
                add(n, "item", c->itemText(i));
            add(n, "current", c->currentIndex());
        } else if (auto *p = qobject_cast<QProgressBar *>(w)) {
            add(n, "value", p->value());
            add(n, "range", QStringLiteral("%1-%2").arg(p->minimum()).arg(p->maximum()));
        } else if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) {
            add(n, "text", s->text());
        } else if (auto *t = qobject_cast<QTabWidget *>(w)) {
            add(n, "current", t->currentIndex());
            add(n, "firstShown", t->tabBar()->tabAt(QPoint(2, t->tabBar()->height() / 2)));
            for (int i = 0; i < t->count(); ++i)
                add(n, "tab", QStringLiteral("%1 %2 %3 %4")
                                  .arg(i)
                                  .arg(t->tabText(i))
                                  .arg(t->isTabVisible(i))
                                  .arg(t->isTabEnabled(i)));
        } else if (auto *cal = qobject_cast<QCalendarWidget *>(w)) {
            add(n, "date", cal->selectedDate());
            add(n, "page", QStringLiteral("%1-%2").arg(cal->yearShown()).arg(cal->monthShown()));
        }
        if (auto *list = qobject_cast<QListWidget *>(w)) {
            add(n, "count", list->count());
            for (int i = 0; i < list->count(); ++i) {
                const QListWidgetItem *it = list->item(i);
                add(n, "line", QStringLiteral("%1 %2 %3 %4 %5")
                                   .arg(i)
                                   .arg(it->text())
                                   .arg(int(it->checkState()))
                                   .arg(it->isSelected())
                                   .arg(it->isHidden()));
            }
            add(n, "currentRow", list->currentRow());
        }
        if (auto *t = qobject_cast<QTableWidget *>(w)) {
            add(n, "size", QStringLiteral("%1x%2").arg(t->rowCount()).arg(t->columnCount()));
            for (int c = 0; c < t->columnCount(); ++c) {
                const QTableWidgetItem *h = t->horizontalHeaderItem(c);
                add(n, "heading", QStringLiteral("%1 %2 %3 %4")
                                      .arg(c)
                                      .arg(h ? h->text() : QString())
                                      .arg(t->columnWidth(c))
                                      .arg(t->isColumnHidden(c)));
            }
            for (int r = 0; r < t->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < t->columnCount(); ++c) {
                    const QTableWidgetItem *it = t->item(r, c);
                    cells << (it ? QStringLiteral("%1/%2/%3/%4/%5")
                                       .arg(it->text())
                                       .arg(it->background().color().name())
                                       .arg(it->foreground().color().name())
                                       .arg(it->font().bold())
                                       .arg(it->isSelected())
                                 : QStringLiteral("-"));
                }
                add(n, "row", QStringLiteral("%1 %2 %3").arg(r).arg(t->rowHeight(r)).arg(cells.join(u'|')));
            }
            add(n, "current", QStringLiteral("%1,%2").arg(t->currentRow()).arg(t->currentColumn()));
        }
        if (auto *a = qobject_cast<QAbstractScrollArea *>(w)) {
            add(n, "hscroll", a->horizontalScrollBar()->value());
            add(n, "vscroll", a->verticalScrollBar()->value());
        }
    }
    return out;
}

// What a chart acts on before and after its header loads.
QStringList actsOn(const frmFinal &chart)
{
    const auto &p = chart.patient();
    const auto &h = chart.shownHistory();
    return {QStringLiteral("patient=") + p.admissionId + QLatin1Char('|') + p.hospitalNumber + QLatin1Char('|')
                + p.patientName,
            QStringLiteral("history=") + h.admittingDiagnosis + QLatin1Char('|') + h.chiefComplaint
                + QLatin1Char('|') + h.height + QLatin1Char('|') + h.weight,
            QStringLiteral("chartPatient=") + gChartPatient.admissionId};
}

// The lines of one that the other lacks, both ways, for the failure message.
QString difference(const QStringList &kept, const QStringList &fresh)
{
    QStringList out;
    const QSet<QString> k(kept.begin(), kept.end()), f(fresh.begin(), fresh.end());
    for (const QString &line : kept)
        if (!f.contains(line))
            out << QStringLiteral("kept:  ") + line.left(300);
    for (const QString &line : fresh)
        if (!k.contains(line))
            out << QStringLiteral("new:   ") + line.left(300);
    return out.join(u'\n');
}

// The control of the window that has the focus (that keys go to).
QString focusOf(QWidget &window)
{
    QWidget *w = window.focusWidget();
    return w ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName() : QString();
}

struct Stay {
    const char *what;
    const char *hospitalNumber;
    const char *admission;
};

// An admission, another admission with requests processed, an
// emergency-room visit, a discharged admission, and an admission that is
// not there.
const Stay kStays[] = {
    {"admission", "104212", "261102"},
    {"visit", "104261", "45002B"},
    {"discharged", "104307", "261207"},
    {"unknown", "999999", "9999999"},
    {"admission with requests", "104211", "261101"},
};

// The chart kept in the main window against a chart built anew for the same
// stay, in another main window of the same size.
class KeptChart : public WardTest {
protected:
    void SetUp() override
    {
        WardTest::SetUp();
        signIn(QStringLiteral("CNURSE"));
        for (auto *w : {&main, &other}) {
            *w = std::make_unique<mdiOrMenu>();
            (*w)->resize(1366, 768);
            (*w)->show();
        }
        QApplication::processEvents();
    }
    void TearDown() override
    {
        closeWindows();
        main.reset();
        other.reset();
        WardTest::TearDown();
    }

    // Opened in the main window given, which is the active one, as the
    // nurse's is.
    frmFinal *open(mdiOrMenu &in, const Stay &s)
    {
        QApplication::setActiveWindow(&in);
        return frmFinal::open(in.mdiArea(), QLatin1String(s.hospitalNumber), QLatin1String(s.admission), 0);
    }

    // What the nurse leaves in a chart: text typed in every box that takes
    // it, ticks, a line half entered, selections, current cells, scrolls,
    // widths, a meter, a page chosen, buttons and tabs disabled.
    void leaveWork(frmFinal &chart);

    // The chart's first tick, its header load, run now; the precautions'
    // blink stopped before it ever ticks, so that no timer decides what the
    // chart shows when it is read.
    static void firstTick(frmFinal &chart)
    {
        QApplication::processEvents();
        if (QTimer *t = chart.timer(QStringLiteral("Timer1")); t && t->isActive())
            QMetaObject::invokeMethod(t, "timeout");
        chart.timer(QStringLiteral("tmrBlinkPrecautions"))->stop();
        chart.timer(QStringLiteral("tmrPrecautions"))->stop();
        QApplication::processEvents();
    }

    static void close(frmFinal &chart)
    {
        chart.close();
        QApplication::processEvents();
    }

    std::unique_ptr<mdiOrMenu> main;
    std::unique_ptr<mdiOrMenu> other;
};

void KeptChart::leaveWork(frmFinal &chart)
{
    // A nurse's own steps: exams ticked (the order lines they add), a box
    // typed into.
    for (const char *name : {"lstListLaboratory", "lstListXray"})
        if (auto *list = chart.findChild<QListWidget *>(QLatin1String(name)); list && list->isEnabled())
            for (int i = 0; i < list->count() && i < 2; ++i)
                list->item(i)->setCheckState(Qt::Checked);
    boxes.clear();
    dialogs.clear();
    // Every other control, left as the nurse could leave it.
    for (QWidget *w : chart.findChildren<QWidget *>()) {
        const QString n = w->objectName();
        if (n.isEmpty() || n.startsWith(QLatin1String("qt_")) || n == QLatin1String("tabSSTab1"))
            continue;
        const QSignalBlocker block(w);
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setText(e->text() + QStringLiteral(" LEFT"));
            e->setSelection(0, 2);
        } else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) {
            m->insertPlainText(QStringLiteral("LEFT BY THE NURSE\nON TWO LINES"));
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (b->isCheckable())
                b->setChecked(!b->isChecked());
        } else if (auto *p = qobject_cast<QProgressBar *>(w)) {
            p->setValue(100);
        } else if (auto *t = qobject_cast<QTabWidget *>(w)) {
            // The last page the nurse can choose.
            for (int i = t->count() - 1; i > 0; --i)
                if (t->isTabVisible(i) && t->isTabEnabled(i)) {
                    t->setCurrentIndex(i);
                    break;
                }
        } else if (auto *cal = qobject_cast<QCalendarWidget *>(w)) {
            cal->setSelectedDate(cal->selectedDate().addDays(40));
        }
        if (auto *t = qobject_cast<QTableWidget *>(w)) {
            const int last = t->rowCount() - 1;
            if (last >= 0 && t->columnCount() > 1) {
                t->setCurrentCell(last, 1);
                t->selectRow(last);
                t->setColumnWidth(1, t->columnWidth(1) + 37);
            }
        }
        if (auto *l = qobject_cast<QListWidget *>(w); l && l->count() > 0)
            l->setCurrentRow(l->count() - 1);
        if (auto *a = qobject_cast<QAbstractScrollArea *>(w)) {
            a->verticalScrollBar()->setValue(a->verticalScrollBar()->maximum());
            a->horizontalScrollBar()->setValue(a->horizontalScrollBar()->maximum());
        }
    }
    chart.sideButton(frmFinal::btnPharmacy)->setEnabled(false);
    chart.findChild<QWidget *>(QStringLiteral("cmdPrecautions"))->setVisible(true);
    chart.findChild<QWidget *>(QStringLiteral("cmdPrecautions"))->setStyleSheet(QStringLiteral("background: red;"));
    chart.setWindowTitle(QStringLiteral("LEFT"));
}

// Through every pair of stays of every kind, the chart kept in the main
// window and taken for the next stay shows, acts on and takes the keys as a
// chart built anew for that stay: before its header has loaded and after.
TEST_F(KeptChart, EveryControlOfAKeptChartIsAsInANewChartForTheSameStay)
{
    // Each kind after each other kind.
    const std::vector<int> order = {0, 1, 2, 3, 0, 2, 1, 3, 2, 0, 3, 1, 0, 4, 3, 4, 1, 4, 2, 4, 0};
    QPointer<frmFinal> kept = open(*main, kStays[order[0]]);
    firstTick(*kept);
    for (size_t i = 1; i < order.size(); ++i) {
        const Stay &from = kStays[order[i - 1]];
        const Stay &to = kStays[order[i]];
        SCOPED_TRACE(QStringLiteral("%1 then %2").arg(QLatin1String(from.what), QLatin1String(to.what)).toStdString());
        leaveWork(*kept);
        close(*kept);
        ASSERT_TRUE(kept);
        ASSERT_EQ(patients::keptChart(), kept.data());
        ASSERT_FALSE(frmFinal::instance());

        // A chart built anew for the stay, in the other main window.
        QPointer<frmFinal> fresh = open(*other, to);
        ASSERT_NE(fresh.data(), kept.data());
        const QStringList freshBefore = seen(*fresh) + actsOn(*fresh);
        firstTick(*fresh);
        const QStringList freshAfter = seen(*fresh) + actsOn(*fresh);
        const QString freshFocus = focusOf(*other);
        close(*fresh);
        ASSERT_FALSE(fresh);  // a chart is kept only once

        // The kept chart taken for it.
        ASSERT_EQ(open(*main, to), kept.data());
        EXPECT_FALSE(patients::keptChart());
        const QStringList keptBefore = seen(*kept) + actsOn(*kept);
        EXPECT_EQ(difference(keptBefore, freshBefore).toStdString(), "") << "before the first tick";
        firstTick(*kept);
        const QStringList keptAfter = seen(*kept) + actsOn(*kept);
        EXPECT_EQ(difference(keptAfter, freshAfter).toStdString(), "") << "after the first tick";
        EXPECT_EQ(focusOf(*main).toStdString(), freshFocus.toStdString());
        boxes.clear();
        dialogs.clear();
    }
}

// The function keys reach a chart taken again at once, as a new chart's: on
// the second and the third chart of the main window, pressed where the
// window sends keys (the control that holds its focus), without a click into
// the chart first.
TEST_F(KeptChart, FunctionKeysReachASecondAndAThirdChartWithoutAClick)
{
    recordChartWindows({QStringLiteral("frmPHEntry"), QStringLiteral("frmCSREntry"),
                        QStringLiteral("frmDischargeMenu"), QStringLiteral("frmHBPS"),
                        QStringLiteral("ValidateICDCode")});
    const Stay charts[] = {kStays[4], kStays[0], kStays[4]};
    QPointer<frmFinal> first;
    for (int n = 0; n < 3; ++n) {
        const Stay &stay = charts[n];
        SCOPED_TRACE(n + 1);
        frmFinal *chart = open(*main, stay);
        ASSERT_TRUE(chart);
        if (n == 0)
            first = chart;
        else
            ASSERT_EQ(chart, first.data());  // taken again
        firstTick(*chart);
        QWidget *focus = main->focusWidget();
        ASSERT_TRUE(focus);
        ASSERT_TRUE(chart->isAncestorOf(focus)) << focus->metaObject()->className();
        const auto press = [&](Qt::Key key) {
            QTest::keyClick(main->focusWidget(), key);
            QApplication::processEvents();
        };
        struct Case {
            Qt::Key key;
            const char *window;
        } cases[] = {
            {Qt::Key_F6, "frmPHEntry"},       {Qt::Key_F7, "frmCSREntry"}, {Qt::Key_F8, "frmDischargeMenu"},
            {Qt::Key_F9, "frmHBPS"},          {Qt::Key_F10, "ValidateICDCode"},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.window);
            opened.clear();
            press(c.key);
            ASSERT_EQ(openedNames(), QStringList{QLatin1String(c.window)});
            EXPECT_EQ(opened.first().chartAdmission, QLatin1String(stay.admission));
        }
        // F5 loads the header again; F11 shows the statement of account of
        // the chart's patient.
        press(Qt::Key_F5);
        EXPECT_TRUE(chart->timer(QStringLiteral("Timer1"))->isActive());
        firstTick(*chart);
        gReport = {};
        press(Qt::Key_F11);
        ASSERT_FALSE(gReport.parameters.isEmpty());
        EXPECT_EQ(gReport.parameters[0].toString(), QLatin1String(stay.admission));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QLatin1String("Statement Of Accounts"))
                w->close();
        EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(u'|').toStdString();
        boxes.clear();
        close(*chart);
        ASSERT_EQ(patients::keptChart(), first.data());
    }
}

} // namespace
