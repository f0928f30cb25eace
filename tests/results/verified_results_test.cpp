#include "ResultsFixture.h"

#include "platform/ui/FlexGrid.h"
#include "results/frmAutoPrint.h"

#include <QFileInfo>
#include <QLabel>
#include <functional>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

using testsupport::ResultsTest;
using results::frmAutoPrint;

namespace {

class VerifiedResultsTest : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        // Radiology has not written one verified x-ray's result yet.
        exec(QStringLiteral("DELETE FROM RADIOLOGY..tbXRResult WHERE Requestnum = 'XR-260217'"));
    }
    int unprinted(const QString &section = QString())
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseVerifiedResults WHERE StationID = 'NWX' "
                                     "AND PrintedDate IS NULL AND (? = '' OR SectionID = ?)"),
                      {section, section});
    }
    QString mark(const QString &request)
    {
        return text(QStringLiteral("SELECT ISNULL(PrintedMark, '') FROM STATION..tbNurseVerifiedResults WHERE RequestNum = ?"),
                    {request});
    }
    void verified(const QString &request, const QString &admission, const QString &section, const QString &exam)
    {
        exec(QStringLiteral("INSERT INTO STATION..tbNurseVerifiedResults (RequestNum, IDNum, StationID, SectionID, ExamName, "
                            "ChargeSlip, VerifiedDate, VerifiedBy) VALUES (?, ?, 'NWX', ?, ?, 'CS9', GETDATE(), 'T')"),
             {request, admission, section, exam});
    }
    QTabWidget *tabs(frmAutoPrint &w) { return w.findChild<QTabWidget *>(QStringLiteral("tabViewResults")); }
};

} // namespace

// The seeded ward: four lists with their rows; the second ward's results
// are not listed; the request time to the second.
TEST_F(VerifiedResultsTest, ListsTheWardsUnprintedResultsBySection)
{
    frmAutoPrint w;
    ASSERT_FALSE(w.closedEmpty());
    EXPECT_EQ(w.grid(frmAutoPrint::Laboratory)->rows() - 1, 2);
    EXPECT_EQ(w.grid(frmAutoPrint::Xray)->rows() - 1, 2);
    EXPECT_EQ(w.grid(frmAutoPrint::CT)->rows() - 1, 1);
    EXPECT_EQ(w.grid(frmAutoPrint::Ultrasound)->rows() - 1, 1);
    for (int t = 0; t < 4; ++t) {
        EXPECT_TRUE(tabs(w)->isTabEnabled(t)) << t;
        EXPECT_FALSE(w.printTaggedButton(t)->isEnabled()) << t;
    }
    EXPECT_EQ(tabs(w)->currentIndex(), 0);
    const QString when = w.grid(frmAutoPrint::Xray)->textMatrix(1, 3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d [AP]M$")).match(when).hasMatch())
        << when.toStdString();
    EXPECT_EQ(w.grid(frmAutoPrint::Xray)->textMatrix(1, 14).isEmpty() + w.grid(frmAutoPrint::Xray)->textMatrix(2, 14).isEmpty(), 1);
    EXPECT_EQ(w.grid(frmAutoPrint::Laboratory)->colWidthTwips(2), 4000);
}

// Row counts choose the tabs, or close the window with the message.
TEST_F(VerifiedResultsTest, TabsFollowTheListsThatHaveRows)
{
    exec(QStringLiteral("UPDATE STATION..tbNurseVerifiedResults SET PrintedDate = GETDATE() WHERE SectionID IN ('LB', 'XR')"));
    {
        frmAutoPrint w;
        EXPECT_FALSE(tabs(w)->isTabEnabled(frmAutoPrint::Laboratory));
        EXPECT_FALSE(tabs(w)->isTabEnabled(frmAutoPrint::Xray));
        EXPECT_EQ(tabs(w)->currentIndex(), int(frmAutoPrint::CT));
    }
    exec(QStringLiteral("UPDATE STATION..tbNurseVerifiedResults SET PrintedDate = GETDATE()"));
    frmAutoPrint::showVerifiedResults(nullptr);
    EXPECT_EQ(boxes.last().text, QStringLiteral("No results are available for printing."));
    EXPECT_EQ(dialogs.count(), 0);
}

// Print All of the x-ray list on a printer: the result found is printed and
// marked; the request without a result row prints nothing, stays listed and
// is named once at the end.
TEST_F(VerifiedResultsTest, PrintAllMarksWhatWasPrinted)
{
    const QString pdf = installPdfPrinter();
    frmAutoPrint w;
    const ui::FlexGrid &xray = *w.grid(frmAutoPrint::Xray);
    const QString progress = QStringLiteral("Printing :  ") + xray.textMatrix(2, 1) + QStringLiteral("'s ")
                             + xray.textMatrix(2, 2) + QStringLiteral(" result.");
    w.printAll(frmAutoPrint::Xray);
    EXPECT_EQ(w.statusLabel(frmAutoPrint::Xray)->text(), progress);
    EXPECT_EQ(w.progressBar(frmAutoPrint::Xray)->value(), 2);
    EXPECT_EQ(mark(QStringLiteral("XR-261203")), QStringLiteral("XR"));
    EXPECT_EQ(mark(QStringLiteral("XR-260217")), QString());
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("XR-260217")));
    EXPECT_EQ(w.grid(frmAutoPrint::Xray)->rows() - 1, 1);
    EXPECT_TRUE(w.progressBar(frmAutoPrint::Xray)->isHidden());
    // The staged row is this desktop's, with the window's own title.
    EXPECT_EQ(text(QStringLiteral("SELECT TelNum FROM RADIOLOGY..tbRadioResult WHERE AdmNum = '261103'")), QStringLiteral("555-0101"));
    EXPECT_EQ(gReport.isOpen, false);  // released by the direct print

    // The laboratory's Print All prints through the viewer and marks "LB".
    w.printAll(frmAutoPrint::Laboratory);
    EXPECT_EQ(mark(QStringLiteral("LB-260441")), QStringLiteral("LB"));
    EXPECT_EQ(mark(QStringLiteral("LB-261308")), QStringLiteral("LB"));
    auto *viewer = results::labResultViewer();
    EXPECT_TRUE(viewer->AutoPrint);
    EXPECT_EQ(viewer->ViewMode, 1);
}

TEST_F(VerifiedResultsTest, WithoutAPrinterNothingIsMarked)
{
    frmAutoPrint w;
    for (int t = 0; t < 4; ++t) {
        boxes.clear();
        w.printAll(t);
        ASSERT_EQ(boxes.count(), 1) << t;
        EXPECT_EQ(boxes.last().text, report::noPrinterMessage());
    }
    EXPECT_EQ(unprinted(), 6);

    // Print Tagged without a printer: the direct print says so, no mark.
    boxes.clear();
    w.grid(frmAutoPrint::CT)->setRow(1);
    emit w.grid(frmAutoPrint::CT)->cellClickedAt(1, 1);
    ASSERT_TRUE(w.printTaggedButton(frmAutoPrint::CT)->isEnabled());
    w.printTaggedButton(frmAutoPrint::CT)->click();
    EXPECT_EQ(boxes.last().text, report::noPrinterMessage());
    EXPECT_EQ(unprinted(QStringLiteral("CT")), 1);
    EXPECT_FALSE(w.printTaggedButton(frmAutoPrint::CT)->isEnabled());
}

// Print Tagged of the only CT row: marked, its tab disabled but still
// selected, no message; a failing print marks nothing.
TEST_F(VerifiedResultsTest, PrintTaggedAndAFailingRow)
{
    installPdfPrinter();
    frmAutoPrint w;
    tabs(w)->setCurrentIndex(frmAutoPrint::CT);
    w.grid(frmAutoPrint::CT)->setRow(1);
    w.printTagged(frmAutoPrint::CT);
    EXPECT_EQ(mark(QStringLiteral("CT-261222")), QStringLiteral("CT"));
    EXPECT_FALSE(tabs(w)->isTabEnabled(frmAutoPrint::CT));
    EXPECT_EQ(tabs(w)->currentIndex(), int(frmAutoPrint::CT));
    EXPECT_EQ(boxes.count(), 0);

    // The ultrasound template cannot be opened: the error box, no mark.
    app::setApplicationFolder(folderPath(QString()));
    w.grid(frmAutoPrint::Ultrasound)->setRow(1);
    w.printTagged(frmAutoPrint::Ultrasound);
    EXPECT_EQ(mark(QStringLiteral("US-261213")), QString());
    EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_EQ(w.grid(frmAutoPrint::Ultrasound)->rows() - 1, 1);
}

// At the site "YGX" a tagged laboratory result is shown, not printed, and
// marked all the same; hostile names are listed and printed literally.
TEST_F(VerifiedResultsTest, TaggedLaboratoryResultAtYgxIsShownAndMarked)
{
    gClientName = QStringLiteral("YGX");
    frmAutoPrint w;
    w.grid(frmAutoPrint::Laboratory)->setRow(1);
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });
    w.printTagged(frmAutoPrint::Laboratory);
    auto *viewer = results::labResultViewer();
    EXPECT_FALSE(viewer->AutoPrint);
    EXPECT_EQ(viewer->ViewMode, 0);
    EXPECT_EQ(dialogs.shownNames(), QStringList{QStringLiteral("frmLabResultViewer")});
    EXPECT_EQ(unprinted(QStringLiteral("LB")), 1);

    // A last laboratory result printed by Print Tagged (a printer now) with
    // every other list empty closes the window with the message.
    gClientName.clear();
    installPdfPrinter();
    exec(QStringLiteral("UPDATE STATION..tbNurseVerifiedResults SET PrintedDate = GETDATE() WHERE SectionID <> 'LB'"));
    w.grid(frmAutoPrint::Laboratory)->setRow(1);
    w.printTagged(frmAutoPrint::Laboratory);
    EXPECT_EQ(unprinted(), 0);
    EXPECT_EQ(boxes.last().text, QStringLiteral("No results are available for printing."));
    EXPECT_TRUE(w.closedEmpty());
}

// A laboratory printout from the list names its patient as the chart's
// print does: the admission's patient, number, age and sex, room and the
// ward, whichever result the viewer printed before.
TEST_F(VerifiedResultsTest, ALaboratoryPrintoutIdentifiesItsPatient)
{
    installPdfPrinter();
    struct Case {
        const char *request;
        QStringList printed;
    } cases[] = {
        {"LB-261308", {"OCAMPO, RAMON", "104214", "261104", "304", "Station NWX"}},
        {"LB-260441", {"SANTOS, MARIA LOPEZ", "104211", "261101", "301", "Station NWX"}},
    };
    frmAutoPrint w;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        ui::FlexGrid &g = *w.grid(frmAutoPrint::Laboratory);
        int row = 0;
        for (int r = 1; r < g.rows(); ++r)
            if (g.textMatrix(r, 5).trimmed() == QLatin1String(c.request))
                row = r;
        ASSERT_GT(row, 0);
        g.setRow(row);
        w.printTagged(frmAutoPrint::Laboratory);
        EXPECT_EQ(mark(QLatin1String(c.request)), QStringLiteral("LB"));
        // The printout the viewer made, filled again from what it was given.
        results::labResultViewer()->openReport();
        const QString printed = report::renderToText(gReport);
        for (const QString &t : c.printed)
            EXPECT_TRUE(printed.contains(t)) << t.toStdString() << "\n" << printed.toStdString();
        EXPECT_FALSE(printed.contains(QStringLiteral("Station  "))) << printed.toStdString();
        ReleaseReport();
    }
}

// A print the queue did not take is told to the nurse and marks nothing,
// whether the queue refuses jobs from the start or is gone by the end of
// the first job: every result stays listed for a print that reaches paper.
TEST_F(VerifiedResultsTest, APrintTheQueueDidNotTakeIsToldAndMarksNothing)
{
    struct Case {
        const char *name;
        std::function<QString(const QString &pdf)> queue;
        const char *told;
    } cases[] = {
        {"refuses jobs", [](const QString &) { return QStringLiteral("it is not accepting jobs"); },
         "because it is not accepting jobs"},
        {"gone once the first job was written",
         [](const QString &pdf) {
             return QFileInfo::exists(pdf) ? QStringLiteral("it is no longer installed on this computer") : QString();
         },
         "because it is no longer installed on this computer"},
    };
    const int before = unprinted();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = installPdfPrinter();
        QFile::remove(pdf);
        report::queueRefusalOverride = [&c, pdf](const QPrinter &) { return c.queue(pdf); };
        frmAutoPrint w;
        for (int tab = 0; tab < 4; ++tab) {
            boxes.clear();
            w.printAll(tab);
            ASSERT_GE(boxes.count(), 1) << tab;
            EXPECT_TRUE(boxes.texts().join(QLatin1Char('|')).contains(QLatin1String(c.told)))
                << tab << boxes.texts().join(QLatin1Char('|')).toStdString();
        }
        boxes.clear();
        w.grid(frmAutoPrint::Laboratory)->setRow(1);
        w.printTagged(frmAutoPrint::Laboratory);
        EXPECT_TRUE(boxes.texts().join(QLatin1Char('|')).contains(QLatin1String(c.told)));
        report::queueRefusalOverride = nullptr;
        EXPECT_EQ(unprinted(), before);
    }
}

TEST_F(VerifiedResultsTest, HostileTextIsListedPrintedAndMarked)
{
    const QString hostile = QStringLiteral("O'Neil'; -- 50% _a_ Ñ");
    exec(QStringLiteral("UPDATE STATION..tbNurseVerifiedResults SET PrintedDate = GETDATE()"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = ? WHERE HospNum = '104213'"), {hostile});
    exec(QStringLiteral("UPDATE RADIOLOGY..tbXRResult SET Interpretation = ? WHERE Requestnum = 'XR-261203'"), {hostile});
    verified(QStringLiteral("XR-261203"), QStringLiteral("261103"), QStringLiteral("XR"), hostile);
    installPdfPrinter();
    frmAutoPrint w;
    ASSERT_EQ(w.grid(frmAutoPrint::Xray)->rows() - 1, 1);
    EXPECT_TRUE(w.grid(frmAutoPrint::Xray)->textMatrix(1, 1).startsWith(hostile));
    EXPECT_EQ(w.grid(frmAutoPrint::Xray)->textMatrix(1, 2), hostile);
    w.grid(frmAutoPrint::Xray)->setRow(1);
    w.printTagged(frmAutoPrint::Xray);
    EXPECT_EQ(unprinted(), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT ExamName FROM RADIOLOGY..tbRadioResult")), hostile);
    EXPECT_EQ(text(QStringLiteral("SELECT Interpretation FROM RADIOLOGY..tbRadioResult")), hostile);
}
