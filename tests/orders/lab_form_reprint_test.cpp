#include "OrdersFixture.h"

#include "orders/frmPrintRequestForm.h"
#include "orders/frmReprintLabForm.h"

using orders::frmPrintRequestForm;
using orders::frmReprintLabForm;
using testsupport::child;
using testsupport::OrdersTest;

namespace {

// The chart of 261118, whose laboratory exams are posted under two charge
// slips: LR-900201 (CBC STAT of hematology, FBS of chemistry) and
// LR-900202 (K of chemistry).
class LabFormReprintTest : public OrdersTest {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        // What the printer was given: the report as it stood when printed.
        report::printerFactory = [this] {
            printed.append(gReport);
            return std::unique_ptr<QPrinter>();
        };
    }
    QList<OpenReport> printed;

    frmFinal *postedChart() { return patientChart(QStringLiteral("104228"), QStringLiteral("261118")); }
    // Saves hematology exams of the chart's patient (261116) as the chart
    // does while the laboratory charges directly; answers the slip, the
    // laboratory's reference, they were charged under.
    QString postLaboratory(const QStringList &exams)
    {
        orders::OrderSaveInput in = saveInputOf261116();
        in.lbDirect = true;
        QList<orders::OrderRow> rows;
        for (const QString &exam : exams) {
            orders::OrderRow r;
            r.dept = QStringLiteral("LB");
            r.code = exam;
            r.description = exam;
            r.quantity = QStringLiteral("1");
            r.amount = QStringLiteral("350");
            r.section = QStringLiteral("HEMA");
            r.stat = QStringLiteral("N");
            r.specimen = QStringLiteral("0");
            r.amPickUp = QStringLiteral("0");
            rows << r;
        }
        orders::saveExamRequests(wardDb(), in, rows);
        return orders::gLabRequestReferenceNo;
    }
    QStringList formRows()
    {
        QStringList out;
        const db::Recordset rs = wardDb().open(
            QStringLiteral("SELECT ExamID, SectionID, Stat, NurseID, UserID, EncoderID FROM LABORATORY..tbLabRequestForm "
                           "WHERE HostName = ? ORDER BY RequestNum"),
            {wardDb().hostName()});
        for (db::Recordset r = rs; !r.eof(); r.moveNext())
            out << QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5)}.join('/');
        return out;
    }
};

} // namespace

TEST_F(LabFormReprintTest, ReprintsTheChargeSlipOfTheRowClickedOnOneForm)
{
    frmFinal *chart = postedChart();
    frmReprintLabForm w(*chart);
    ui::FlexGrid *g = w.list();
    EXPECT_TRUE(g->isEnabled());
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(g->textMatrix(0, 4).trimmed(), "CHARGE DATE/TIME");
    EXPECT_EQ(g->textMatrix(1, 1), "K");  // newest first
    QPushButton *reprint = child<QPushButton>(w, "cmdOption_0");
    EXPECT_FALSE(reprint->isEnabled());
    g->setCurrentCell(1, 1);
    emit g->cellClickedAt(2, 1);
    ASSERT_TRUE(reprint->isEnabled());

    boxes.queue(ui::Answer::Ok);  // no printer here
    reprint->click();
    // Both exams of the slip, two sections, on one form printed straight
    // away: STAT because one exam is, the section of the last exam.
    EXPECT_EQ(formRows(), (QStringList{"CBC/HEMA/Y/SNURSE/SNURSE/SNURSE", "FBS/CHEM/N/SNURSE/SNURSE/SNURSE"}));
    ASSERT_EQ(printed.size(), 1);
    const QVariantList &p = printed[0].parameters;
    ASSERT_EQ(p.size(), 18);
    EXPECT_EQ(QFileInfo(printed[0].templatePath).fileName(), "LabRequestForm_Reprint.RPT");
    EXPECT_EQ(p[9].toString(), "LR-900201");
    EXPECT_EQ(p[11].toString(), "STAT");
    EXPECT_EQ(p[13].toString(), "Pre-Dialysis");
    EXPECT_EQ(p[14].toString(), chart->box("txtDoctor2"));
    EXPECT_EQ(p[16].toString(), "SNURSE");
    EXPECT_EQ(p[17].toString(), "CHEM");
    EXPECT_TRUE(w.isVisible() || !w.result());  // the window stays

    // A slip with one routine exam: ROUTINE, and the earlier rows replaced.
    g->setCurrentCell(0, 1);
    boxes.queue(ui::Answer::Ok);
    reprint->click();
    EXPECT_EQ(formRows(), QStringList{"K/CHEM/N/CNURSE/SNURSE/SNURSE"});
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[1].parameters[11].toString(), "ROUTINE");
    EXPECT_EQ(printed[1].parameters[13].toString(), "None");
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST_F(LabFormReprintTest, NoPostedExamsDisablesTheList)
{
    frmFinal *chart = patientChart(QStringLiteral("104227"), QStringLiteral("261117"));
    frmReprintLabForm w(*chart);
    EXPECT_FALSE(w.list()->isEnabled());
    EXPECT_EQ(w.list()->rows(), 2);
    EXPECT_FALSE(child<QPushButton>(w, "cmdOption_0")->isEnabled());
}

TEST_F(LabFormReprintTest, PrintWindowReprintsTheLastReferenceNumber)
{
    frmFinal *chart = postedChart();
    const struct {
        const char *reference;
        bool prints;
    } cases[] = {{"LR-900201", true}, {"", false}, {"LR-NONE", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reference);
        printed.clear();
        orders::gLabRequestReferenceNo = QLatin1String(c.reference);
        frmPrintRequestForm w(*chart);
        if (c.prints)
            boxes.queue(ui::Answer::Ok);
        child<QPushButton>(w, "cmdOption_1")->click();
        EXPECT_EQ(w.result(), int(QDialog::Accepted));
        ASSERT_EQ(printed.size(), c.prints ? 1 : 0);
        if (!c.prints)
            continue;
        EXPECT_EQ(QFileInfo(printed[0].templatePath).fileName(), "LabRequestForm.RPT");
        EXPECT_EQ(printed[0].parameters[9].toString(), "LR-900201");
        // Each row's priority written out; the admission's account.
        EXPECT_EQ(formRows(), (QStringList{"CBC/HEMA/STAT/SNURSE/SNURSE/SNURSE", "FBS/CHEM/ROUTINE/SNURSE/SNURSE/SNURSE"}));
    }
    // OK prints nothing.
    printed.clear();
    frmPrintRequestForm ok(*chart);
    child<QPushButton>(ok, "cmdOption_0")->click();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_EQ(boxes.unexpected(), 0);
}

// A posted exam is one row of the list and one line of its reprinted form:
// the line that reversed a revoked exam's charge is no second exam, and two
// exams of one code on one slip are two rows, each with its own charge.
TEST_F(LabFormReprintTest, EachPostedExamIsOneRowOfTheListAndOneLineOfItsForm)
{
    frmFinal *chart = patientChart();
    const struct {
        const char *what;
        QStringList exams;
        bool revoked;
    } cases[] = {{"a charged exam revoked since", {"CBC"}, true}, {"one exam twice on one slip", {"CBC", "CBC"}, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString slip = postLaboratory(c.exams);
        ASSERT_TRUE(slip.startsWith("LR-")) << slip.toStdString();
        if (c.revoked)
            wardDb().callProcedure(QStringLiteral("STATION..sp_Nurse_Revoke_Request"),
                                   {text(QStringLiteral("SELECT RequestNum FROM STATION..tbNurseCommunicationFile "
                                                        "WHERE ReferenceNum = ?"),
                                         {slip}),
                                    QStringLiteral("SNURSE"), QStringLiteral("wrong patient")});

        frmReprintLabForm w(*chart);
        ui::FlexGrid *g = w.list();
        QList<int> rows;
        QStringList requests;
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 3).trimmed() == slip) {
                rows << r;
                requests << g->textMatrix(r, 10);
            }
        EXPECT_EQ(rows.size(), c.exams.size());
        if (rows.isEmpty())
            continue;
        EXPECT_EQ(QSet<QString>(requests.begin(), requests.end()).size(), requests.size());

        printed.clear();
        g->setRow(rows[0]);
        emit g->cellClickedAt(rows[0], 1);
        boxes.queue(ui::Answer::Ok);  // no printer here
        child<QPushButton>(w, "cmdOption_0")->click();
        ASSERT_EQ(printed.size(), 1);
        QStringList lines;
        for (const QString &exam : c.exams)
            lines << exam + QStringLiteral("/HEMA/N/SNURSE/SNURSE/SNURSE");
        EXPECT_EQ(formRows(), lines);
    }
    EXPECT_EQ(boxes.unexpected(), 0);
}
