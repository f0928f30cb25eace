#include "OrdersFixture.h"

#include "orders/OrderRow.h"
#include "orders/frmSectionExams.h"

#include <QPointer>

#include <QLineEdit>

using testsupport::OrdersTest;

namespace {

class PatientChange : public OrdersTest {
protected:
    void save(frmFinal &chart) { testsupport::child<QPushButton>(chart, QStringLiteral("cmdSave"))->click(); }
    int requestsOf(const QString &admission)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?"), {admission});
    }
    int billLinesOf(const QString &admission)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {admission});
    }
    // The patient list opens the chart of an admission as a double-click
    // does; its header loads at once.
    frmFinal *openFromList(frmSearch &patients, const QString &admission)
    {
        ui::FlexGrid *g = patients.grid();
        int row = -1;
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, frmSearch::colAdmNum) == admission)
                row = r;
        if (row < 0) {
            ADD_FAILURE() << "no row for " << admission.toStdString();
            return nullptr;
        }
        patients.choosePatient(row);
        patients.openChart();
        frmFinal *chart = frmFinal::instance();
        if (chart)
            runFirstTick(*chart);
        return chart;
    }
};

} // namespace

// The nurse ticks an exam on one patient's chart, goes back to the list but
// answers No to sending and No to leaving, and opens another patient from
// the list: the chart loads the other patient with nothing ordered, and its
// Save sends and bills nothing.
TEST_F(PatientChange, ExamsTickedForOnePatientAreNotSentForTheNextOpenedFromTheList)
{
    signIn(QStringLiteral("CNURSE"));
    auto *patients = new frmSearch;
    patients->show();
    QApplication::processEvents();
    frmFinal *chart = openFromList(*patients, QStringLiteral("261102"));
    ASSERT_TRUE(chart);
    order(*chart, "lstListLaboratory", "CHOL");
    ASSERT_EQ(column(*chart, 2), QStringList{"CHOL"});

    dialogs.queue([](QDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("cmdOption_1"))->click();  // NO: not sent
        return int(QDialog::Rejected);
    });
    boxes.queue(ui::Answer::No);  // not leaving
    chart->cmdExit_Click();
    ASSERT_EQ(frmFinal::instance(), chart);

    const int requests = requestsOf(QStringLiteral("261112"));
    const int bill = billLinesOf(QStringLiteral("261112"));
    ASSERT_EQ(openFromList(*patients, QStringLiteral("261112")), chart);
    ASSERT_EQ(chart->patient().admissionId, QStringLiteral("261112"));
    EXPECT_TRUE(ordersGrid(*chart)->isEmptyGrid());
    EXPECT_FALSE(ticked(line(list(*chart, "lstListLaboratory"), "CHOL")));

    boxes.clear();
    dialogs.clear();
    queueSignIn();
    queueDoctor();
    save(*chart);
    EXPECT_EQ(boxes.texts(), QStringList{"No data to save."});
    EXPECT_EQ(requestsOf(QStringLiteral("261112")), requests);
    EXPECT_EQ(billLinesOf(QStringLiteral("261112")), bill);
    dialogs.clear();
}

// Lines entered while the chart showed another admission are never sent for
// the one it shows now, however it came to show it: Save drops them.
TEST_F(PatientChange, LinesEnteredForAnotherAdmissionAreDroppedBySave)
{
    signIn(QStringLiteral("CNURSE"));
    frmFinal *chart = patientChart();
    order(*chart, "lstListXray", "XR001");
    ASSERT_EQ(orders::orderRows(*ordersGrid(*chart)).value(0).admissionId, QStringLiteral("261116"));
    // The header reloaded for another number without the chart leaving its
    // patient first.
    testsupport::child<QLineEdit>(*chart, QStringLiteral("txtPno"))->setText(QStringLiteral("104211"));
    testsupport::child<QLineEdit>(*chart, QStringLiteral("txtId"))->setText(QStringLiteral("261101"));
    chart->reloadHeader();
    runFirstTick(*chart);
    ASSERT_EQ(chart->patient().admissionId, QStringLiteral("261101"));
    const int here = requestsOf(QStringLiteral("261101")), there = requestsOf(QStringLiteral("261116"));

    boxes.clear();
    queueSignIn();
    queueDoctor();
    save(*chart);
    EXPECT_EQ(boxes.texts(), QStringList{"The request(s) entered were for another patient and were not saved."});
    EXPECT_EQ(requestsOf(QStringLiteral("261101")), here);
    EXPECT_EQ(requestsOf(QStringLiteral("261116")), there);
    EXPECT_TRUE(ordersGrid(*chart)->isEmptyGrid());
    EXPECT_FALSE(ticked(line(list(*chart, "lstListXray"), "XR001")));
    dialogs.clear();
}

// The open chart given another patient forgets what was ticked on the exam
// lists and the section pick-lists, but not the catalogues they show, the
// same for every patient: the lines and the pick-list windows are those it
// read, only unticked.
TEST_F(PatientChange, AnotherPatientFindsTheExamListsAsReadWithNothingTicked)
{
    frmFinal *chart = patientChart();
    orders::frmSectionExams *ct = orders::frmSectionExams::window(QStringLiteral("frmCTfile"), false);
    ASSERT_TRUE(ct);
    ct->setChart(chart);
    const QPointer<QWidget> ctWindow(ct);
    order(*chart, "lstListLaboratory", "CHOL");
    queueRemarks();
    tick(line(ct->examList(), QStringLiteral("CT02")));
    ASSERT_EQ(column(*chart, 2), (QStringList{"CHOL", "CT02"}));
    // Marks the lines as read, to know them again.
    for (QListWidgetItem *item : {line(list(*chart, "lstListLaboratory"), QStringLiteral("CHOL")),
                                  line(list(*chart, "lstListXray"), QStringLiteral("XR001")),
                                  line(ct->examList(), QStringLiteral("CT02"))})
        item->setData(Qt::UserRole + 50, QStringLiteral("as read"));

    frmFinal::open(nullptr, QStringLiteral("104222"), QStringLiteral("261112"), 0);
    runFirstTick(*chart);
    ASSERT_EQ(frmFinal::instance(), chart);
    ASSERT_EQ(chart->patient().admissionId, QStringLiteral("261112"));
    EXPECT_TRUE(ordersGrid(*chart)->isEmptyGrid());
    ASSERT_EQ(ctWindow.data(), ct) << "the pick-list window was made anew";
    for (QListWidgetItem *item : {line(list(*chart, "lstListLaboratory"), QStringLiteral("CHOL")),
                                  line(list(*chart, "lstListXray"), QStringLiteral("XR001")),
                                  line(ct->examList(), QStringLiteral("CT02"))}) {
        ASSERT_TRUE(item);
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_EQ(item->data(Qt::UserRole + 50).toString(), "as read") << "the line was read anew";
        EXPECT_FALSE(ticked(item));
    }
    for (QListWidget *l : {list(*chart, "lstListLaboratory"), ct->examList()})
        for (int i = 0; i < l->count(); ++i)
            EXPECT_FALSE(ticked(l->item(i))) << l->item(i)->text().toStdString();
    dialogs.clear();
}
