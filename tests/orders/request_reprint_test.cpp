#include "OrdersFixture.h"

#include "orders/frmRequestReprint.h"
#include "shell/report/ReportEngine.h"

using orders::frmRequestReprint;
using testsupport::child;
using testsupport::OrdersTest;

namespace {

class RequestReprintTest : public OrdersTest {
protected:
    // The chart of 261119, whose pharmacy and central-supply requests are
    // seeded (two pharmacy saves, one central-supply save).
    frmFinal *requestChart() { return patientChart(QStringLiteral("104229"), QStringLiteral("261119")); }

    void withWindow(frmFinal &chart, const QString &revenue, const std::function<void(frmRequestReprint &)> &work)
    {
        dialogs.queue([work](QDialog &d) {
            auto *w = qobject_cast<frmRequestReprint *>(&d);
            EXPECT_NE(w, nullptr);
            if (w)
                work(*w);
            return int(QDialog::Rejected);
        });
        patients::ChartLaunch launch;
        launch.windowName = QStringLiteral("frmRequestReprint");
        launch.properties.insert(QStringLiteral("RevenueID"), revenue);
        patients::openChartWindow(chart, launch);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    static QStringList columnOf(ui::FlexGrid *g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r)
            out << g->textMatrix(r, col);
        return out;
    }
    static void clickRow(frmRequestReprint &w, int row)
    {
        w.transactions()->setCurrentCell(row - 1, 1);
        w.mshPerTransaction_Click();
    }
};

} // namespace

TEST_F(RequestReprintTest, PharmacySavesItemsAndTheDuplicateCopy)
{
    frmFinal *chart = requestChart();
    QString viewerTitle;
    withWindow(*chart, "PH", [&](frmRequestReprint &w) {
        EXPECT_EQ(w.windowTitle(), "REQUEST FORM REPRINTING");
        // Newest first, the key in the hidden fifth column.
        EXPECT_EQ(columnOf(w.transactions(), 4), (QStringList{"TK-900103", "TK-900101"}));
        EXPECT_EQ(columnOf(w.transactions(), 3), (QStringList{"1", "2"}));
        EXPECT_EQ(w.transactions()->colWidthTwips(4), 0);
        EXPECT_GE(w.items()->colWidthTwips(3), 1300);   // drawn width, widened to its content

        clickRow(w, 2);
        EXPECT_EQ(columnOf(w.items(), 1), (QStringList{"PARA500", "CEFTX1G"}));
        EXPECT_EQ(columnOf(w.items(), 3), (QStringList{"Q6", "BID"}));

        // A sign-in, then the modal viewer with the duplicate copy.
        queueSignIn(QStringLiteral("CNURSE"), QStringLiteral("charge123"));
        // The report as the viewer shows it; it is released when the viewer
        // closes.
        OpenReport shown;
        dialogs.queue([&](QDialog &d) {
            viewerTitle = d.windowTitle();
            shown = gReport;
            return int(QDialog::Accepted);
        });
        w.items()->setCurrentCell(0, 1);
        child<QPushButton>(w, "cmdPrint")->click();
        ASSERT_EQ(shown.parameters.size(), 13);
        EXPECT_EQ(QFileInfo(shown.templatePath).fileName(), "PHCSRequest.RPT");
        EXPECT_EQ(shown.parameters[0].toString(), "DUPLICATE COPY");
        EXPECT_EQ(shown.parameters[8].toString(), "PH");
        EXPECT_EQ(shown.parameters[9].toString(), "261119");
        EXPECT_EQ(shown.parameters[10].toString(), "CNURSE");  // who signed in, not who requested
        EXPECT_FALSE(shown.parameters[7].toString().isEmpty());
        EXPECT_EQ(shown.parameters[11].toBool(), true);
        EXPECT_EQ(shown.parameters[12].toString(), "TK-900101");
        const QString text = report::renderToText(shown);
        EXPECT_TRUE(text.contains("CEFTRIAXONE 1 G VIAL"));
        EXPECT_FALSE(text.contains("refill"));  // the other save's item
        // The items stay after the reprint.
        EXPECT_EQ(columnOf(w.items(), 1), (QStringList{"PARA500", "CEFTX1G"}));
    });
    EXPECT_EQ(viewerTitle, "PHARMACY REQUEST FORM");
}

TEST_F(RequestReprintTest, NothingChosenSignInCancelledAndCentralSupply)
{
    frmFinal *chart = requestChart();
    withWindow(*chart, "CS", [&](frmRequestReprint &w) {
        EXPECT_EQ(w.items()->colWidthTwips(3), 0);  // no frequency for supplies
        EXPECT_EQ(columnOf(w.transactions(), 4), QStringList{"TK-900104"});
        boxes.queue(ui::Answer::Ok);
        child<QPushButton>(w, "cmdPrint")->click();
        EXPECT_EQ(boxes.last().text, "Please select request transaction to reprint.");
        clickRow(w, 1);
        queueSignInCancelled();
        w.items()->setCurrentCell(0, 1);
        child<QPushButton>(w, "cmdPrint")->click();
        EXPECT_FALSE(gReport.isOpen);
    });

    // An admission without requests: the empty row, and the same message.
    closeWindows();
    frmFinal *other = patientChart();
    withWindow(*other, "PH", [&](frmRequestReprint &w) {
        EXPECT_EQ(w.transactions()->rows(), 2);
        EXPECT_TRUE(w.transactions()->textMatrix(1, 4).isEmpty());
        clickRow(w, 1);
        EXPECT_TRUE(w.items()->textMatrix(1, 1).isEmpty());
        boxes.queue(ui::Answer::Ok);
        child<QPushButton>(w, "cmdPrint")->click();
        EXPECT_EQ(boxes.last().text, "Please select request transaction to reprint.");
    });
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST_F(RequestReprintTest, AStaleItemListIsNeverReprintedUnderAnotherSave)
{
    frmFinal *chart = requestChart();
    withWindow(*chart, "PH", [&](frmRequestReprint &w) {
        clickRow(w, 2);
        ASSERT_EQ(columnOf(w.items(), 1).size(), 2);
        // A save whose items are gone: the list empties rather than showing
        // the previous save's items under it.
        wardDb().execute(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE TransactionKey = 'TK-900103'"));
        clickRow(w, 1);
        EXPECT_TRUE(w.items()->textMatrix(1, 1).isEmpty());
        boxes.queue(ui::Answer::Ok);
        child<QPushButton>(w, "cmdPrint")->click();
        EXPECT_EQ(boxes.last().text, "Please select request transaction to reprint.");
    });
}
