#include "ResultsFixture.h"

#include "platform/ui/FlexGrid.h"
#include "results/HeartPage.h"
#include "results/LabPage.h"
#include "results/RadiologyPage.h"
#include "results/frmAutoPrint.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>
#include <functional>

using testsupport::ResultsTest;

namespace {

const QString kRefusal = QStringLiteral("Sorry, you don't have access right to Print Results.");

class ResultPrintRightsTest : public ResultsTest {
protected:
    // A user as the print finds them: SNURSE holds right 16 (printing of
    // results), TNURSE views results but does not.
    struct Holder {
        const char *name;
        const char *user;
        bool revokedWhileOffered;  // right 16 taken away between the offer and the press
        bool offered;
        bool prints;
    };
    // A window that leaves gCanPrintReport True for its own reports, used
    // between entering the results tab and the print.
    struct FlagSetter {
        const char *name;
        std::function<void(frmFinal &)> set;
    };
    // A result print path: from the chart (or without it) to the control
    // that prints, handed to `press`.
    struct PrintPath {
        const char *name;
        bool printDialog;  // a report viewer's Print, which asks for the printer first
        std::function<void(frmFinal &, const std::function<void()> &setFlag,
                           const std::function<void(QAbstractButton *)> &press)>
            run;
    };

    void restoreRights() { exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|3|6|10|11|16' WHERE EmployeeID = 'SNURSE'")); }
    void revokeRight16() { exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|3|6|10|11' WHERE EmployeeID = 'SNURSE'")); }

    // The print button of the one report viewer that the path opened.
    static QAbstractButton *viewerPrintButton()
    {
        const QList<frmReportViewer *> open = viewers();
        if (open.isEmpty())
            return nullptr;
        return open.first()->findChild<QToolButton *>(QStringLiteral("cmdPrint"));
    }
    QStringList unprintedRequests()
    {
        QStringList out;
        db::Recordset rs = wardDb().open(QStringLiteral("SELECT RequestNum FROM STATION..tbNurseVerifiedResults "
                                                        "WHERE StationID = 'NWX' AND PrintedDate IS NULL"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        out.sort();
        return out;
    }
    // The verified results listed again as not printed.
    void unmark(const QStringList &requests)
    {
        for (const QString &r : requests)
            exec(QStringLiteral("UPDATE STATION..tbNurseVerifiedResults SET PrintedDate = NULL, PrintedMark = NULL "
                                "WHERE RequestNum = ?"),
                 {r});
    }
    static int rowOf(const ui::FlexGrid &g, int column, const QString &text)
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.textMatrix(r, column).trimmed() == text)
                return r;
        return 0;
    }
};

} // namespace

// Every result print, after windows that leave gCanPrintReport True for
// their own reports: the print is offered, and made, only to a user who
// holds right 16 at that moment.
TEST_F(ResultPrintRightsTest, ResultsArePrintedOnlyByAUserWhoMayPrintThem)
{
    const Holder holders[] = {
        {"TNURSE, without right 16", "TNURSE", false, false, false},
        {"SNURSE, right 16 taken away while the print is on offer", "SNURSE", true, true, false},
        {"SNURSE, with right 16", "SNURSE", false, true, true},
    };
    const FlagSetter setters[] = {
        // The receivable update (even when it refuses) and the cash
        // assessment set the flag so.
        {"the receivable update, refused", [](frmFinal &) { gCanPrintReport = true; }},
        {"the chart's Post Charges", [](frmFinal &chart) { chart.cmdNextPatient_Click(frmFinal::btnPostCharges); }},
    };
    const PrintPath paths[] = {
        {"laboratory result viewer (View Result Per Exam)", false,
         [this](frmFinal &chart, const auto &setFlag, const auto &press) {
             inner(chart)->setCurrentIndex(3);
             results::LabPage *lab = pages(chart).lab();
             lab->list()->setRow(1);
             lab->listClicked(1);
             setFlag();
             bool shown = false;
             dialogs.queue([&](QDialog &d) {
                 shown = true;
                 press(d.findChild<QPushButton *>(QStringLiteral("cmdPrint")));
                 return int(QDialog::Rejected);
             });
             lab->viewButton(0)->click();
             EXPECT_TRUE(shown);
         }},
        {"laboratory trend graph", true,
         [this](frmFinal &chart, const auto &setFlag, const auto &press) {
             inner(chart)->setCurrentIndex(3);
             results::LabPage *lab = pages(chart).lab();
             const int glucose = rowOf(*lab->table(), 0, QStringLiteral("CAPILLARY BLOOD GLUCOSE"));
             ASSERT_GT(glucose, 0);
             setFlag();
             boxes.queue(ui::Answer::Yes);  // "View Graph?"
             lab->tableClicked(glucose);
             press(viewerPrintButton());
         }},
        {"heart station View", true,
         [this](frmFinal &chart, const auto &setFlag, const auto &press) {
             inner(chart)->setCurrentIndex(4);
             results::HeartPage *heart = pages(chart).heart();
             heart->grid()->setRow(rowOf(*heart->grid(), 1, QStringLiteral("HS-261401")));
             heart->rowClicked();
             setFlag();
             heart->button(2)->click();
             press(viewerPrintButton());
         }},
        {"x-ray result View", true,
         [this](frmFinal &chart, const auto &setFlag, const auto &press) {
             results::RadiologyPage *xray = pages(chart).radiology(results::RadiologyPage::Section::Xray);
             xray->grid()->setRow(rowOf(*xray->grid(), 1, QStringLiteral("XR-261201")));
             xray->showChosen();
             setFlag();
             xray->button(2)->click();
             press(viewerPrintButton());
         }},
        {"verified results, laboratory Print All", false,
         [](frmFinal &, const auto &setFlag, const auto &press) {
             setFlag();
             results::frmAutoPrint w;
             press(w.printAllButton(results::frmAutoPrint::Laboratory));
         }},
        {"verified results, x-ray Print Tagged", false,
         [](frmFinal &, const auto &setFlag, const auto &press) {
             setFlag();
             results::frmAutoPrint w;
             ui::FlexGrid *g = w.grid(results::frmAutoPrint::Xray);
             const int row = rowOf(*g, 5, QStringLiteral("XR-261203"));
             ASSERT_GT(row, 0);
             g->setRow(row);
             emit g->cellClickedAt(row, 1);
             press(w.printTaggedButton(results::frmAutoPrint::Xray));
         }},
    };

    const QString pdf = installPdfPrinter();
    const QStringList listed = unprintedRequests();
    for (const PrintPath &path : paths) {
        for (const Holder &holder : holders) {
            for (const FlagSetter &setter : setters) {
                SCOPED_TRACE(std::string(path.name) + " / " + holder.name + " / after " + setter.name);
                restoreRights();
                unmark(listed);
                QFile::remove(pdf);
                closeViewers();
                boxes.clear();
                dialogs.clear();
                signIn(QLatin1String(holder.user));
                frmFinal *chart = openResults(QStringLiteral("104211"), QStringLiteral("261101"));
                bool offered = false;
                bool pressed = false;
                path.run(
                    *chart, [&] { setter.set(*chart); },
                    [&](QAbstractButton *print) {
                        ASSERT_NE(print, nullptr);
                        pressed = true;
                        offered = print->isEnabled();
                        if (holder.revokedWhileOffered)
                            revokeRight16();
                        // The print dialog is answered as its own OK would, but
                        // without taking the desktop's printers from it: the
                        // print stays on the test's PDF printer.
                        if (path.printDialog)
                            dialogs.queue([](QDialog &dlg) {
                                dlg.QDialog::done(QDialog::Accepted);
                                return int(QDialog::Accepted);
                            });
                        print->click();
                    });
                // A print dialog that was not asked for takes its answer with it.
                while (dialogs.pending() > 0) {
                    QDialog unused;
                    ui::execModal(unused);
                }
                ASSERT_TRUE(pressed);
                EXPECT_EQ(offered, holder.offered);
                EXPECT_EQ(QFileInfo(pdf).size() > 0, holder.prints);
                if (!holder.prints)
                    EXPECT_EQ(unprintedRequests(), listed);  // a refused print marks nothing
                // A press on a print left on offer is refused in words, once.
                if (holder.revokedWhileOffered)
                    EXPECT_EQ(boxes.texts().count(kRefusal), 1);
            }
        }
    }
    restoreRights();
}
