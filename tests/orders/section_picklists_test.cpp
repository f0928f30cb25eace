#include "OrdersFixture.h"

#include "orders/frmSectionExams.h"
#include "rules/RateLookups.h"

#include <QApplication>
#include <QTest>

using orders::frmSectionExams;
using testsupport::OrdersTest;
using testsupport::child;

namespace {

class SectionPickListsTest : public OrdersTest {
protected:
    void TearDown() override
    {
        QStringList all;
        for (const auto &m : frmSectionExams::members())
            all << QLatin1String(m.window);
        frmSectionExams::unload(all);
        OrdersTest::TearDown();
    }

    // A pick-list window acting for the chart, as the other-sections list
    // leaves it (filled by the chart's reset).
    frmSectionExams *pickList(frmFinal &chart, const char *window)
    {
        frmSectionExams *w = frmSectionExams::window(QLatin1String(window), false);
        EXPECT_NE(w, nullptr) << window << " not loaded by the reset";
        if (w)
            w->setChart(&chart);
        return w;
    }
    QListWidgetItem *exam(frmSectionExams *w, const QString &code) { return line(w->examList(), code); }
    void orderFrom(frmSectionExams *w, const QString &code, bool stat = false)
    {
        queueRemarks(QStringLiteral("routine"), stat);
        tick(exam(w, code));
    }
};

} // namespace

TEST_F(SectionPickListsTest, TheResetLoadsTheSevenWindowsHiddenWithTheirNames)
{
    frmFinal *chart = patientChart();
    for (const auto &m : frmSectionExams::members()) {
        SCOPED_TRACE(m.window);
        frmSectionExams *w = pickList(*chart, m.window);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), QLatin1String(m.caption));
        EXPECT_EQ(w->examList()->objectName(), QLatin1String(m.list));
        EXPECT_EQ(w->deptBox()->objectName(), QLatin1String(m.box));
        EXPECT_EQ(w->closeButton()->objectName(), QLatin1String(m.button));
        EXPECT_EQ(w->closeButton()->text(), "&Close");
        EXPECT_GT(w->examList()->count(), 0);
        EXPECT_TRUE(QFontInfo(w->examList()->font()).fixedPitch() || w->examList()->font().family() == "Courier New");
    }
}

TEST_F(SectionPickListsTest, OtherDepartmentsOpensThePickListAndCloseUnticksItsLine)
{
    frmFinal *chart = patientChart();
    QListWidgetItem *ctLine = line(list(*chart, "lstListOthers"), "CT");
    // The window opens modally: the nurse ticks an exam, confirms the
    // remarks, and closes it.
    dialogs.queue([&](QDialog &d) {
        EXPECT_EQ(d.objectName(), "frmCTfile");
        EXPECT_EQ(child<QLineEdit>(d, "txtCtdept")->text(), ctLine->text());
        queueRemarks();
        tick(line(child<QListWidget>(d, "lstListCT"), "CT01"));
        child<QPushButton>(d, "cmdCtexit")->click();
        return int(QDialog::Accepted);
    });
    tick(ctLine);
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_FALSE(ticked(ctLine));
    ui::FlexGrid *g = ordersGrid(*chart);
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(g->textMatrix(1, 1), "CT");
    EXPECT_EQ(g->textMatrix(1, 2), "CT01");
    EXPECT_EQ(g->textMatrix(1, 4), "1");
    EXPECT_EQ(g->textMatrix(1, 5), " 6100");  // class C
    EXPECT_EQ(g->textMatrix(1, 7), "N");
    EXPECT_EQ(g->textMatrix(1, 9), "lstListCT");

    // Opened again, the window shows the same ticks; unticking the exam
    // removes its row (the only one: emptied).
    dialogs.queue([&](QDialog &d) {
        QListWidgetItem *ct01 = line(child<QListWidget>(d, "lstListCT"), "CT01");
        EXPECT_TRUE(ticked(ct01));
        tick(ct01, false);
        d.reject();  // Esc does what Close does
        return int(QDialog::Rejected);
    });
    tick(ctLine);
    EXPECT_FALSE(ticked(ctLine));
    EXPECT_EQ(g->rows(), 2);
    EXPECT_TRUE(g->isEmptyGrid());
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST_F(SectionPickListsTest, TicksAppendRowsAndUntickingRemovesTheirOwnRow)
{
    frmFinal *chart = patientChart();
    frmSectionExams *pt = pickList(*chart, "frmPTFile");
    frmSectionExams *hs = pickList(*chart, "frmHeart");
    orderFrom(pt, "PT01");
    orderFrom(hs, "ECG", true);
    orderFrom(pt, "PT02");
    EXPECT_EQ(column(*chart, 2), (QStringList{"PT01", "ECG", "PT02"}));
    EXPECT_EQ(column(*chart, 7), (QStringList{"N", "Y", "N"}));
    EXPECT_EQ(column(*chart, 11), (QStringList{QString::number(pt->examList()->row(exam(pt, "PT01"))),
                                               QString::number(hs->examList()->row(exam(hs, "ECG"))),
                                               QString::number(pt->examList()->row(exam(pt, "PT02")))}));
    tick(exam(hs, "ECG"), false);
    EXPECT_EQ(column(*chart, 2), (QStringList{"PT01", "PT02"}));

    // Deleting the row in the order grid unticks the pick-list's line.
    ordersGrid(*chart)->setCurrentCell(0, 1);
    orders::OrderEntry::of(*chart).removeCurrentOrder();
    EXPECT_FALSE(ticked(exam(pt, "PT01")));
    EXPECT_EQ(column(*chart, 2), QStringList{"PT02"});
}

TEST_F(SectionPickListsTest, RefusalsAndCancelledRemarksAddNoRow)
{
    wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                                    "StationID, RequestDate) VALUES ('CT-1', '261116', 'CT', 'CT01', 'NWX', GETDATE())"));
    wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                                    "StationID, RequestDate, RecordStatus, ProcessBy, ProcessDate) VALUES ('PA-1', '261116', "
                                    "'PA', 'PA01', 'NWX', GETDATE(), 'X', 'RT1', GETDATE())"));
    frmFinal *chart = patientChart();
    frmSectionExams *ct = pickList(*chart, "frmCTfile");
    frmSectionExams *rt = pickList(*chart, "frmRTfile");

    // Pending: told, unticked, nothing added.
    boxes.queue(ui::Answer::Ok);
    tick(exam(ct, "CT01"));
    EXPECT_FALSE(ticked(exam(ct, "CT01")));
    EXPECT_TRUE(boxes.last().text.contains("and it is pending."));

    // Processed today: No unticks; Yes goes on to the order.
    boxes.queue(ui::Answer::No);
    tick(exam(rt, "PA01"));
    EXPECT_FALSE(ticked(exam(rt, "PA01")));
    EXPECT_TRUE(ordersGrid(*chart)->isEmptyGrid());
    boxes.queue(ui::Answer::Yes);
    orderFrom(rt, "PA01");
    EXPECT_EQ(column(*chart, 2), QStringList{"PA01"});

    // Remarks left with Esc: no row, and the line is unticked so that it
    // does not read as ordered.
    queueRemarksEscaped();
    tick(exam(ct, "CT02"));
    EXPECT_FALSE(ticked(exam(ct, "CT02")));
    EXPECT_EQ(column(*chart, 2), QStringList{"PA01"});
    EXPECT_FALSE(gIsRemarksCancelled);

    // A ticked line whose row is already in the grid: the checks run again,
    // no second row and no remarks dialog.
    boxes.queue(ui::Answer::Yes);
    emit rt->examList()->itemChanged(exam(rt, "PA01"));
    EXPECT_EQ(column(*chart, 2), QStringList{"PA01"});
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST_F(SectionPickListsTest, PricesByClassFInternationalAndNoPrice)
{
    wardDb().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoCTExam (CtExamID, CtExam, Status) VALUES ('CT09', "
                                    "'CT SCAN UNPRICED', 'A')"));
    const struct {
        const char *hospNum;
        const char *admission;
        const char *window;
        const char *code;
        bool international;
        const char *amount;
    } cases[] = {
        {"104226", "261116", "frmCTfile", "CT01", false, " 6100"},     // class C
        {"104212", "261102", "frmCTfile", "CT01", false, " 5000"},     // class F: its F rate
        {"104213", "261103", "frmNeuRoExams", "EEG", false, " 2300"},  // neurology's F rate
        {"104213", "261103", "frmNuclear", "NU01", false, " 3600"},
        {"104226", "261116", "frmHeart", "ECG", true, "484"},         // 440 x 1.1
        {"104226", "261116", "frmAudio", "AU01", false, ""},          // audiometry is not priced
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.code + " " + c.admission);
        // 261116 an ordinary patient of his room's class, international or
        // not (a patient the ward does not classify at all is class "A").
        wardDb().execute(QStringLiteral("DELETE FROM STATION..tbNursePatientClass WHERE IDNum = '261116'"));
        wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNursePatientClass (IDNum, isSpecial, isInternational) "
                                        "VALUES ('261116', 0, ?)"),
                         {c.international ? QStringLiteral("Y") : QStringLiteral("N")});
        closeWindows();
        frmFinal *chart = patientChart(QLatin1String(c.hospNum), QLatin1String(c.admission));
        orderFrom(pickList(*chart, c.window), QLatin1String(c.code), true);
        EXPECT_EQ(column(*chart, 5), QStringList{QLatin1String(c.amount)});
        // Audiometry writes an empty STAT column whatever was chosen.
        EXPECT_EQ(column(*chart, 7), QStringList{QLatin1String(QLatin1String(c.window) == "frmAudio" ? "" : "Y")});
    }
    // An exam without a price is refused before the remarks, as every route
    // refuses it: the line goes back unticked and no row is added.
    closeWindows();
    frmFinal *chart = patientChart(QStringLiteral("104226"), QStringLiteral("261116"));
    boxes.clear();
    QListWidgetItem *unpriced = exam(pickList(*chart, "frmCTfile"), QStringLiteral("CT09"));
    tick(unpriced);
    EXPECT_FALSE(ticked(unpriced));
    EXPECT_EQ(column(*chart, 2), QStringList{QString()});
    EXPECT_EQ(boxes.texts(), QStringList{rules::missingRateMessage()});
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(SectionPickListsTest, TheChartUnloadsItsPickLists)
{
    frmFinal *chart = patientChart();
    ASSERT_NE(frmSectionExams::window("frmCTfile", false), nullptr);
    patients::gChartPages.UnloadPickLists(false);
    EXPECT_EQ(frmSectionExams::window("frmCTfile", false), nullptr);
    EXPECT_EQ(frmSectionExams::window("frmHeart", false), nullptr);
    EXPECT_NE(frmSectionExams::window("frmNeuRoExams", false), nullptr);
    patients::gChartPages.UnloadPickLists(true);
    EXPECT_EQ(frmSectionExams::window("frmNeuRoExams", false), nullptr);
    // The next reset loads them again.
    orders::OrderEntry::of(*chart).Initialize();
    EXPECT_NE(frmSectionExams::window("frmCTfile", false), nullptr);
}

TEST_F(SectionPickListsTest, AClickOnAnExamsNameTicksItAndOrdersIt)
{
    frmFinal *chart = patientChart();
    const struct {
        const char *window;
        const char *code;
    } cases[] = {{"frmCTfile", "CT02"}, {"frmPTFile", "PT01"}, {"frmHeart", "ECG"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        frmSectionExams *w = pickList(*chart, c.window);
        w->show();
        w->resize(700, 500);
        QApplication::processEvents();
        QListWidget *list = w->examList();
        QListWidgetItem *item = exam(w, QLatin1String(c.code));
        const QPoint onName = list->visualItemRect(item).center();

        queueRemarks();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onName);
        EXPECT_TRUE(ticked(item));
        EXPECT_TRUE(column(*chart, 2).contains(QLatin1String(c.code)));

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onName);
        EXPECT_FALSE(ticked(item));
        EXPECT_FALSE(column(*chart, 2).contains(QLatin1String(c.code)));
        w->hide();
    }
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(boxes.unexpected(), 0);
}
