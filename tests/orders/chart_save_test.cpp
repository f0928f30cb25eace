/*
 * Drives an order-entry chart through its Save button and checks the rows written, the boxes and
 * dialogs shown, and what the chart keeps afterwards. A Save click returns only when the whole
 * save is over, so answers to the sign-in, the doctor dialog and message boxes are queued
 * beforehand and their counts read afterwards. Work by another desktop is put in at a chosen
 * moment: before the tick, between the tick and Save, or while the sign-in is open. That moment
 * decides whether the chart asks, refuses or says nothing. The expected texts rest on a server
 * clock standing at 12/14/2026 10:00.
 */
#include "OrdersFixture.h"

#include "orders/OrderRow.h"
#include "orders/frmRequest.h"
#include "orders/frmSectionExams.h"
#include "rules/Mailboxes.h"
#include "shell/Settings.h"
#include "shell/mdiOrMenu.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

using testsupport::OrdersTest;

namespace {

// The two counters answer different questions. pendingOf follows one exam of patient 261116 and
// skips rows that have a RecordStatus, while requestsOf counts rows of any exam or status whose
// RequestNum contains "-9002". The rows inserted here under other numbers, such as "OT-1", "LB-1"
// or "XR-770", therefore never enter requestsOf.
class ChartSaveTest : public OrdersTest {
protected:
    // click() runs the handler synchronously, nested dialogs included, so every answer must be
    // queued before this call.
    void save(frmFinal &chart) { testsupport::child<QPushButton>(chart, QStringLiteral("cmdSave"))->click(); }
    // The pending requests of the exam for the acceptance patient.
    int pendingOf(const char *code)
    {
        // ISNULL makes a null and an empty RecordStatus both count as pending. A row marked 'X' by
        // processedElsewhere leaves this number unchanged.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = '261116' AND "
                                     "ItemID = ? AND ISNULL(RecordStatus, '') = ''"),
                      {QString::fromLatin1(code)});
    }
    // Another desktop: its section processes a request of the exam at the
    // server's time less `minutesAgo`, or its nurse requests the exam.
    void processedElsewhere(const char *dept, const char *code, int minutesAgo = 0)
    {
        // A connection of its own, held only for this call, makes the row arrive as another
        // desktop's work rather than the chart's.
        const auto other = database().openAnother();
        // The values follow from minutesAgo. With dept XR and 60, the number is XR-7760, requested
        // 90 minutes and processed 60 minutes before the server's time; with 0 it is XR-770,
        // requested 30 minutes before and processed now. Because minutesAgo is part of the number,
        // one test can call this twice for the same exam without repeating a RequestNum.
        other->execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                                      "StationID, RequestDate, RecordStatus, ProcessBy, ProcessDate) VALUES (?, '261116', ?, "
                                      "?, 'NWX', DATEADD(minute, ?, GETDATE()), 'X', 'RAD1', DATEADD(minute, ?, GETDATE()))"),
                       {QStringLiteral("%1-77%2").arg(QLatin1String(dept)).arg(minutesAgo), QString::fromLatin1(dept),
                        QString::fromLatin1(code), -minutesAgo - 30, -minutesAgo});
    }
    void requestedElsewhere(const char *dept, const char *code)
    {
        const auto other = database().openAnother();
        // RecordStatus and the processing columns are left out, so the row stands as a request
        // still waiting for its section.
        other->execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                                      "StationID, RequestDate) VALUES ('OT-1', '261116', ?, ?, 'NWX', GETDATE())"),
                       {QString::fromLatin1(dept), QString::fromLatin1(code)});
    }
    // The sign-in, with another desktop's work done while the nurse types it
    // (after Save was pressed, before the save holds the admission).
    void queueSignInWhile(std::function<void()> meanwhile)
    {
        // The callback is stored and runs once the dialog is up, after this function has returned,
        // which is why `meanwhile` is captured by value. It is called before anything is typed:
        // Return in the access code submits the sign-in, and work done after that could come too
        // late for the save to meet it.
        dialogs.queue([meanwhile](QDialog &d) {
            meanwhile();
            testsupport::child<QLineEdit>(d, "txtUserID")->setText("SNURSE");
            QLineEdit *pw = testsupport::child<QLineEdit>(d, "txtAccessCode");
            pw->setText("nurse123");
            QTest::keyClick(pw, Qt::Key_Return);
            return int(QDialog::Rejected);
        });
    }
    int requestsOf(const QString &admission)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND "
                                     "RequestNum LIKE '%-9002%'"),
                      {admission});
    }
};

} // namespace

// The ward's whole road: three lists ticked, a line deleted, Save, the
// sign-in and the doctor; the requests, their staged laboratory lines, the
// form rows and the charges are written, the form opens, the entry resets.
TEST_F(ChartSaveTest, SavingSendsEveryLineWithItsChargesAndOpensTheLaboratoryForm)
{
    // The user signed in at the ward is CNURSE, while the one who signs the save is SNURSE.
    // Keeping them different lets the checks below tell whose name the rows carry.
    signIn(QStringLiteral("CNURSE"));
    frmFinal *chart = patientChart();
    order(*chart, "lstListLaboratory", "CBC", "before breakfast");
    order(*chart, "lstListLaboratory", "CHOL");
    boxes.queue(ui::Answer::Ok);
    // The remark holds quotes, a semicolon and a comment marker, and is read back unchanged below.
    // It would break a statement that had the text pasted into its SQL.
    order(*chart, "lstListLaboratory", "LIPID", "Patient's 'fasting'; --", true);
    order(*chart, "lstListXray", "XR001", "r/o pneumonia", false, true);
    order(*chart, "lstListUltra", "US002");
    ui::FlexGrid *g = ordersGrid(*chart);
    // The grid has a heading row and ends in a blank entry row, so rows() - 2 is the last order.
    // CHOL left the grid when LIPID was ordered: the six rows are heading, CBC, LIPID, XR001,
    // US002 and blank, and 6 - 2 = 4 picks US002. The list checked after the delete, without CHOL
    // or US002, confirms both removals.
    g->setCurrentCell(g->rows() - 2, 2);
    testsupport::child<QPushButton>(*chart, "cmdDelete")->click();
    ASSERT_EQ(column(*chart, 2), (QStringList{"CBC", "LIPID", "XR001"}));

    // Queued in the order in which the save opens them: the sign-in first, then the requesting
    // doctor.
    queueSignIn();
    queueDoctor();
    // Forgets the boxes shown while ordering, so that the count of zero below speaks for the save
    // alone.
    boxes.clear();
    save(*chart);
    EXPECT_EQ(boxes.count(), 0) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(dialogs.unexpected(), 0);

    // Sorting by RequestID gives the order of insertion, which lets the items be compared with the
    // grid's own order. The "-9002" pattern keeps out requests the patient had before.
    const db::Recordset rs = wardDb().open(
        QStringLiteral("SELECT ItemID, RequestNum, Remarks, Portable, RequestBy, RequestDoctorCode, StatFlag FROM "
                       "STATION..tbNurseCommunicationFile WHERE IDNum = '261116' AND ISNULL(RecordStatus, '') = '' AND "
                       "RequestNum LIKE '%-9002%' ORDER BY RequestID"));
    ASSERT_EQ(rs.recordCount(), 3);
    QSet<QString> numbers;
    QStringList items;
    // moveNext moves the cursor and rs is const, so the walk is made on a copy.
    db::Recordset r = rs;
    for (; !r.eof(); r.moveNext()) {
        items << r.text("ItemID");
        numbers << r.text("RequestNum");
        // The signer of the save, not CNURSE who is signed in at the ward.
        EXPECT_EQ(r.text("RequestBy"), "SNURSE");
        EXPECT_EQ(r.text("RequestDoctorCode"), "D005");
    }
    EXPECT_EQ(items, (QStringList{"CBC", "LIPID", "XR001"}));
    // A set drops duplicates, so three entries prove that each line got a request number of its
    // own.
    EXPECT_EQ(numbers.size(), 3);
    EXPECT_EQ(text("SELECT Remarks FROM STATION..tbNurseCommunicationFile WHERE ItemID = 'LIPID' AND IDNum = '261116'"),
              "Patient's 'fasting'; --");
    EXPECT_EQ(text("SELECT StatFlag FROM STATION..tbNurseCommunicationFile WHERE ItemID = 'LIPID' AND IDNum = '261116'"), "Y");
    EXPECT_EQ(scalar("SELECT Portable FROM STATION..tbNurseCommunicationFile WHERE ItemID = 'XR001' AND IDNum = '261116' "
                     "AND RequestNum LIKE '%-9002%'"),
              1);
    // CBC has a row here too, although only LIPID was ordered with the STAT argument.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM STATION..tbNurse_StatRequest WHERE UserID = 'SNURSE' AND IDNum = '261116' AND "
                     "ExamID IN ('CBC', 'LIPID')"),
              2);
    // The staged lines are found by signer and workstation together, so the host name must come
    // from the connection the chart saves through.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LABORATORY..tbLabRequestForm WHERE UserID = 'SNURSE' AND HostName = ?",
                     {wardDb().hostName()}),
              2);
    // Beside the potassium and the chest x-ray the sections charged before.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = '261116' AND RevenueID = 'LB'"), 3);
    // One earlier x-ray charge plus XR001 makes 2, just as the laboratory's 3 above is the
    // potassium plus CBC and LIPID. US002, deleted before Save, must add nothing.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = '261116' AND RevenueID = 'XR'"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillAdjustInfo WHERE IDNum = '261116'"), 0);

    // The form, marked STAT, in the viewer.
    EXPECT_EQ(QFileInfo(gReport.templatePath).fileName(), "LabRequestForm.RPT");
    // Stops the test on a wrong size, since the fixed indexes below would otherwise read past the
    // end of the list.
    ASSERT_EQ(gReport.parameters.size(), 18);
    EXPECT_EQ(gReport.parameters[11].toString(), "STAT");
    EXPECT_EQ(gReport.parameters[3].toString(), "261116");
    EXPECT_TRUE(gReport.parameters[9].toString().startsWith("LR-"));

    // The entry is reset; the new requests are pending on the activity page.
    EXPECT_TRUE(g->isEmptyGrid());
    EXPECT_FALSE(ticked(line(list(*chart, "lstListLaboratory"), "LIPID")));
    EXPECT_TRUE(testsupport::child<QPushButton>(*chart, "cmdSave")->isEnabled());
    ui::FlexGrid *pending = grid(*chart, "mshflexProcessed_1");
    QStringList pendingItems;
    // Row 0 holds the headings, and column 5 the exam code.
    for (int row = 1; row < pending->rows(); ++row)
        pendingItems << pending->textMatrix(row, 5);
    // Only presence is checked, because the page may also list requests the patient had before
    // this save.
    for (const char *code : {"CBC", "LIPID", "XR001"})
        EXPECT_TRUE(pendingItems.contains(QLatin1String(code))) << code;
}

// Each case must stop Save before a dialog opens, and leave the number of requests as it was.
TEST_F(ChartSaveTest, RefusalsBeforeTheSignInWriteNothing)
{
    struct Case {
        const char *what;
        // Runs after the chart is open and the exam ordered, so the obstacle is one that appeared
        // during the entry. Arranged earlier, it could already show at the opening or the tick and
        // leave Save untested.
        std::function<void(ChartSaveTest &)> arrange;
        bool orderFirst;
        const char *message;
        // A moved patient is the one case here in which the refusal also empties the grid; the
        // other refusals leave the entry to be saved later.
        bool ordersKept;
    };
    const QList<Case> cases = {
        {"nothing ordered", [](ChartSaveTest &) {}, false, "No data to save.", true},
        {"final discharge order sent",
         [](ChartSaveTest &t) {
             t.wardDb().execute("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                                "VALUES ('261116', GETDATE(), 'CNURSE', 'F')");
             // The case sets both the notice with status 'F' and this switch before it expects the
             // refusal.
             gNoRequestingAfterFinalNotice = true;
         },
         true, "Final discharge order was already sent for ", true},
        {"patient moved meanwhile",
         [](ChartSaveTest &t) { t.wardDb().execute("UPDATE PATIENT_DATA..tbPatient SET RoomID = '320-3' WHERE IDNum = '261116'"); },
         true, "Patient is transfered to room 320-3  -NWX", false},
        {"blank admitting diagnosis at BELQ",
         [](ChartSaveTest &t) {
             t.wardDb().execute("UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = NULL WHERE IDNum = '261116'");
             gClientName = QStringLiteral("BELQ");
         },
         true, "Can't save a blank admitting diagnosis.", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmFinal *chart = patientChart();
        if (c.orderFirst)
            order(*chart, "lstListXray", "XR001");
        c.arrange(*this);
        // Ordering may have shown boxes or dialogs of its own. Cleared here, box 0 is the refusal
        // and the dialog count belongs to Save.
        boxes.clear();
        dialogs.clear();
        const int before = requestsOf("261116");
        save(*chart);
        ASSERT_GE(boxes.count(), 1);
        // Compared by its beginning only, because a message may go on with text about the patient.
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(QLatin1String(c.message))) << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(dialogs.count(), 0);
        EXPECT_EQ(requestsOf("261116"), before);
        // With nothing ordered the grid is empty in any case, so "kept" has no meaning there.
        if (c.orderFirst)
            EXPECT_EQ(ordersGrid(*chart)->isEmptyGrid(), !c.ordersKept);
        closeWindows();
        // Gives the next case a fresh fixture, as the changed rows and globals would otherwise
        // carry over. The windows are closed first, so no chart is left open on the fixture being
        // taken down. After the last case a set-up fixture remains for the framework's own
        // TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(ChartSaveTest, AnAbandonedSignInDiscardsAndAFailedSaveKeepsTheOrders)
{
    frmFinal *chart = patientChart();
    order(*chart, "lstListXray", "XR001");
    // Cancelled, "save?" Yes, cancelled again, No: nothing written, the
    // orders are discarded.
    dialogs.clear();
    // Two sign-ins are cancelled and two boxes answered: Yes leads back to the second sign-in, No
    // ends the save. Hence the counts of 2 and 2 below.
    queueSignInCancelled();
    queueSignInCancelled();
    boxes.queue({ui::Answer::Yes, ui::Answer::No});
    save(*chart);
    EXPECT_EQ(dialogs.count(), 2);
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.last().text.startsWith("Entered request(s) will not be save! "));
    EXPECT_EQ(requestsOf("261116"), 0);
    EXPECT_TRUE(ordersGrid(*chart)->isEmptyGrid());

    // Another desktop orders the same exam while this one signs in: the
    // save is rolled back, named, and the entered orders stay to be sent
    // again.
    order(*chart, "lstListXray", "XR001");
    order(*chart, "lstListLaboratory", "CBC");
    // The clashing row goes in while the sign-in is open, after Save was pressed, so only the
    // check made by the save itself can find it.
    dialogs.queue([this](QDialog &d) {
        wardDb().execute("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, StationID, "
                         "RequestDate) VALUES ('LB-1', '261116', 'LB', 'CBC', 'NWX', GETDATE())");
        testsupport::child<QLineEdit>(d, "txtUserID")->setText("SNURSE");
        QLineEdit *pw = testsupport::child<QLineEdit>(d, "txtAccessCode");
        pw->setText("nurse123");
        QTest::keyClick(pw, Qt::Key_Return);
        return int(QDialog::Rejected);
    });
    queueDoctor();
    boxes.clear();
    save(*chart);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "The same exam had been requested at...12/14/2026 10:00:00 AM   and it is pending.");
    EXPECT_EQ(boxes.last().title, "Confirmation");
    // The inserted LB-1 has no "-9002" in its number and is not counted. Zero therefore shows that
    // XR001 was not written either, though only CBC clashed: the save goes through whole or not at
    // all.
    EXPECT_EQ(requestsOf("261116"), 0);
    EXPECT_EQ(column(*chart, 2), (QStringList{"XR001", "CBC"}));
    EXPECT_TRUE(ticked(line(list(*chart, "lstListXray"), "XR001")));
    EXPECT_TRUE(testsupport::child<QPushButton>(*chart, "cmdSave")->isEnabled());
}

// The supervisor and remarks are stamped on a row as it is appended, from the globals and only
// while gIsStatCashBypass is set. The first row is added with the supervisor already known but the
// switch off, and stays blank.
TEST_F(ChartSaveTest, LinesOrderedUnderAStatBypassCarryTheSupervisor)
{
    frmFinal *chart = patientChart();
    orders::OrderRow row;
    row.dept = "CT";
    row.code = "CT01";
    gSupervisorId = "CNURSE";
    gValidationRemarks = "Allowed ";
    orders::appendOrderRow(*ordersGrid(*chart), row);  // no bypass open
    gIsStatCashBypass = true;
    row.code = "CT02";
    row.bypassSupervisor = "SOMEONE";  // a writer cannot forge it
    // The value the caller put in the row is replaced by gSupervisorId, so CNURSE is read back and
    // not SOMEONE.
    orders::appendOrderRow(*ordersGrid(*chart), row);
    gIsStatCashBypass = false;
    const QList<orders::OrderRow> rows = orders::orderRows(*ordersGrid(*chart));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].bypassSupervisor, "");
    EXPECT_EQ(rows[1].bypassSupervisor, "CNURSE");
    EXPECT_EQ(rows[1].bypassRemarks, "Allowed ");
    // The bypass travels in a grid column of its own, kept at zero width so that the nurse doesn't
    // see it.
    EXPECT_EQ(ordersGrid(*chart)->colWidthTwips(orders::kBypassCol), 0);
}

// A save resets the order grid; its columns come back as the chart opened
// them, REMARKS within the grid's width at the ward's smaller screen.
TEST_F(ChartSaveTest, TheOrderGridKeepsItsOpeningWidthsAfterASave)
{
    signIn(QStringLiteral("CNURSE"));
    frmFinal *chart = patientChart();
    ui::FlexGrid *g = ordersGrid(*chart);
    // Brings the tab page holding the grid to the front, so that it is laid out before it is
    // measured. A page's parent is the tab widget's internal stack and the stack's parent is the
    // QTabWidget, hence the two steps up from each ancestor.
    for (QWidget *w = g; w && w != chart; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(w);
    chart->resize(1366, 700);
    // Lets the resize reach the layout; widths read before that could be those of the old size.
    QApplication::processEvents();
    auto widths = [&] {
        QList<int> out;
        for (int c = 0; c < g->columnCount(); ++c)
            out << g->columnWidth(c);
        return out;
    };
    auto remarksInView = [&] {
        // The column's left edge plus its width must not pass the viewport's right edge: a column
        // at 600 that is 300 wide needs a viewport of at least 900.
        return g->columnViewportPosition(8) + g->columnWidth(8) <= g->viewport()->width();
    };
    // Taken before anything is ordered, as the measure for the widths after the save.
    const QList<int> opening = widths();
    EXPECT_TRUE(remarksInView()) << g->columnViewportPosition(8) << "+" << g->columnWidth(8) << " > " << g->viewport()->width();

    order(*chart, "lstListLaboratory", "CBC");
    queueSignIn();
    queueDoctor();
    boxes.clear();
    save(*chart);
    QApplication::processEvents();
    // Without a grid that was really reset, equal widths would prove nothing.
    ASSERT_TRUE(g->isEmptyGrid());
    EXPECT_EQ(widths(), opening);
    EXPECT_TRUE(remarksInView()) << g->columnViewportPosition(8) << "+" << g->columnWidth(8) << " > " << g->viewport()->width();
}

// In the main window, with the chart maximised: the laboratory request form
// the save prints opens in its viewer in front of the chart, though the
// requesting doctor's window closed in the same step and hands the keyboard
// back to the chart. Closing the viewer brings the chart back.
TEST_F(ChartSaveTest, TheFormASaveOpensStandsInFrontOfTheChart)
{
    signIn(QStringLiteral("CNURSE"));
    auto main = std::make_unique<mdiOrMenu>();
    main->resize(1366, 768);
    main->show();
    // Opened in a real MDI area, since which subwindow stands in front is decided there.
    frmFinal *chart = frmFinal::open(main->mdiArea(), QStringLiteral("104239"), QStringLiteral("261129"), 0);
    runFirstTick(*chart);
    // A widget shown in an MDI area has its QMdiSubWindow as parent, and activation is reported
    // for that subwindow rather than for the chart.
    auto *chartSub = qobject_cast<QMdiSubWindow *>(chart->parentWidget());
    ASSERT_TRUE(chartSub);
    EXPECT_TRUE(chartSub->isMaximized());
    order(*chart, "lstListLaboratory", "CBC");
    queueSignIn();
    queueDoctor();
    save(*chart);
    // Window activation settles through queued events; the second pass serves those that the first
    // one gave rise to.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.unexpected(), 0);

    QMdiSubWindow *front = main->mdiArea()->activeSubWindow();
    ASSERT_TRUE(front);
    auto *viewer = qobject_cast<frmReportViewer *>(front->widget());
    ASSERT_TRUE(viewer) << "in front: " << front->windowTitle().toStdString();
    EXPECT_EQ(viewer->windowTitle(), "LABORATORY REQUEST FORM");
    // activeSubWindow can be null when the application is not active, while currentSubWindow still
    // names the window last in use. Both must point to the viewer.
    EXPECT_EQ(main->mdiArea()->currentSubWindow(), front);

    viewer->close();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), chartSub);
    // The chart goes while the main window and its MDI area still exist, and the events this
    // leaves behind are handled before they go too.
    delete chart;
    QApplication::processEvents();
}

// Compared letter for letter, spelling and spacing included. The time is that of
// processedElsewhere with minutesAgo 0.
const QString kRepeatQuestion =
    QStringLiteral("This Request has been PROCCESSED TODAY AT 12/14/2026 10:00:00 AM! Do you wish to REPEAT it ?");
const QString kPendingWords =
    QStringLiteral("The same exam had been requested at...12/14/2026 10:00:00 AM   and it is pending.");

// Another desktop processes or requests the ticked exam before Save is
// pressed: Save asks the repeat (Yes sends the exam once, No sends nothing)
// and tells a pending request in the list's words, before the sign-in.
TEST_F(ChartSaveTest, AnExamProcessedOrRequestedSinceTheTickIsAskedAtSave)
{
    struct Case {
        const char *what;
        bool processed;  // else requested elsewhere
        ui::Answer answer;
        // Both the number of requests the save should add and the sign that it goes on to the
        // sign-in.
        int sent;
    };
    const Case cases[] = {
        {"processed, Yes", true, ui::Answer::Yes, 1},
        {"processed, No", true, ui::Answer::No, 0},
        {"requested", false, ui::Answer::Ok, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        frmFinal *chart = patientChart();
        order(*chart, "lstListXray", "XR001");
        ASSERT_EQ(column(*chart, 2), QStringList{"XR001"});
        // Nothing was processed or pending at the tick, so a box seen later comes from Save.
        ASSERT_EQ(boxes.count(), 0);
        if (c.processed)
            processedElsewhere("XR", "XR001");
        else
            requestedElsewhere("XR", "XR001");
        // Counted after the other desktop's work, so that in the "requested" case its pending row
        // is already in the base number.
        const int before = pendingOf("XR001");
        boxes.queue(c.answer);
        // Queued only where a sign-in is due; otherwise the answers would be left over.
        if (c.sent) {
            queueSignIn();
            queueDoctor();
        }
        // Resets the record of dialogs shown. The sign-in and doctor queued just above stay in the
        // queue, as the "Yes" case needs both.
        dialogs.clear();
        save(*chart);
        ASSERT_GE(boxes.count(), 1);
        const ui::ShownBox asked = boxes.shown()[0];
        if (c.processed) {
            EXPECT_EQ(asked.text, kRepeatQuestion);
            EXPECT_EQ(asked.title, "Confirmation ");
            EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
            EXPECT_EQ(asked.icon, ui::Icon::Critical);
        } else {
            EXPECT_EQ(asked.text, kPendingWords);
            EXPECT_EQ(asked.title, "Confirmation");
            EXPECT_EQ(asked.buttons, ui::Buttons::Ok);
        }
        EXPECT_EQ(boxes.count(), 1) << boxes.texts().join('\n').toStdString();
        // Two dialogs are the sign-in and the doctor. None at all shows that the question comes
        // before the sign-in.
        EXPECT_EQ(dialogs.count(), c.sent ? 2 : 0);
        EXPECT_EQ(pendingOf("XR001"), before + c.sent);
        EXPECT_EQ(ordersGrid(*chart)->isEmptyGrid(), c.sent == 1);
        closeWindows();
        TearDown();
        SetUp();
    }
}

// Processed after Save was pressed, while the nurse signs in: the save,
// under its hold, refuses and writes nothing; the next Save asks, and her
// Yes sends the exam once.
TEST_F(ChartSaveTest, AnExamProcessedDuringTheSignInIsRefusedThenAskedAtTheNextSave)
{
    frmFinal *chart = patientChart();
    order(*chart, "lstListXray", "XR001");
    order(*chart, "lstListLaboratory", "CBC");
    const int before = pendingOf("XR001");
    // Save's first check has passed by the time this runs, so the processing is found only by the
    // second one, made after the sign-in.
    queueSignInWhile([this] { processedElsewhere("XR", "XR001"); });
    queueDoctor();
    boxes.clear();
    save(*chart);
    ASSERT_EQ(boxes.count(), 1) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(boxes.last().text.toStdString(), "Chest pa has been PROCCESSED TODAY AT 12/14/2026 10:00:00 AM since it was entered. "
                                 "Nothing was saved.\r\nSave again to answer whether to REPEAT it.");
    // The other desktop's row is marked 'X' and not counted, so an unchanged number means this
    // save added nothing. CBC, which had no clash, is held back with it.
    EXPECT_EQ(pendingOf("XR001"), before);
    EXPECT_EQ(pendingOf("CBC"), 0);
    EXPECT_EQ(column(*chart, 2), (QStringList{"XR001", "CBC"}));

    boxes.clear();
    boxes.queue(ui::Answer::Yes);
    queueSignIn();
    queueDoctor();
    save(*chart);
    ASSERT_EQ(boxes.count(), 1) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(boxes.last().text, kRepeatQuestion);
    EXPECT_EQ(dialogs.unexpected(), 0);
    // One more and not two: the refused attempt left nothing behind for the second save to double.
    EXPECT_EQ(pendingOf("XR001"), before + 1);
    EXPECT_EQ(pendingOf("CBC"), 1);
    EXPECT_TRUE(ordersGrid(*chart)->isEmptyGrid());
}

// The nurse's Yes at the tick goes with the line from each window that adds
// exams: Save asks no more about that processing, but asks about one made
// after it.
TEST_F(ChartSaveTest, TheRepeatAnsweredAtTheTickStandsForThatProcessingOnly)
{
    struct Entry {
        const char *what;
        const char *dept, *code;
        std::function<void(frmFinal &)> enter;  // the remarks and the Yes queued
    };
    const Entry entries[] = {
        {"the x-ray list", "XR", "XR001",
         [this](frmFinal &chart) { order(chart, "lstListXray", "XR001"); }},
        {"the CT pick-list", "CT", "CT01",
         [this](frmFinal &chart) {
             orders::frmSectionExams *w = orders::frmSectionExams::window(QStringLiteral("frmCTfile"), false);
             ASSERT_NE(w, nullptr);
             // The pick-list is a window of its own and must be told which chart takes the exam
             // before a line is ticked.
             w->setChart(&chart);
             queueRemarks();
             tick(line(w->examList(), "CT01"));
         }},
        {"the request grid", "XR", "XR001",
         [this](frmFinal &chart) {
             // showRequestEntry returns only when its dialog closes, so the steps inside are
             // queued first. The remarks are queued from within, just before the Return that asks
             // for them.
             dialogs.queue([this](QDialog &d) {
                 auto &w = dynamic_cast<orders::frmRequest &>(d);
                 queueRemarks();
                 w.entryBox()->setText("XR001");
                 QTest::keyClick(w.entryBox(), Qt::Key_Return);
                 testsupport::child<QPushButton>(w, "cmdOption_0")->click();
                 return int(QDialog::Accepted);
             });
             orders::gSectionWindows.showRequestEntry(chart, QStringLiteral("X-Ray Request Entry"), "XR");
         }},
    };
    for (const Entry &e : entries)
        for (bool again : {false, true}) {
            SCOPED_TRACE(std::string(e.what) + (again ? ", processed again since" : ", nothing since"));
            boxes.clear();
            // An hour back gives this processing the time 9:00, so its question can't be mistaken
            // for that of the later one at 10:00.
            processedElsewhere(e.dept, e.code, 60);
            frmFinal *chart = patientChart();
            boxes.queue(ui::Answer::Yes);
            e.enter(*chart);
            ASSERT_EQ(boxes.count(), 1) << boxes.texts().join('\n').toStdString();
            EXPECT_EQ(boxes.last().text,
                      "This Request has been PROCCESSED TODAY AT 12/14/2026 9:00:00 AM! Do you wish to REPEAT it ?");
            ASSERT_EQ(column(*chart, 2), QStringList{QLatin1String(e.code)});
            if (again)
                processedElsewhere(e.dept, e.code);
            const int before = pendingOf(e.code);
            boxes.clear();
            if (again)
                boxes.queue(ui::Answer::Yes);
            queueSignIn();
            queueDoctor();
            save(*chart);
            // An empty list means that Save asked nothing: the Yes given at 9:00's question went
            // with the line.
            EXPECT_EQ(boxes.texts(), again ? QStringList{kRepeatQuestion} : QStringList());
            EXPECT_EQ(pendingOf(e.code), before + 1);
            EXPECT_EQ(dialogs.unexpected(), 0);
            QStringList all;
            for (const auto &m : orders::frmSectionExams::members())
                all << QLatin1String(m.window);
            // The section windows outlive the chart. Unloaded here, none of them carries ticks or
            // lines into the next run, which starts on a fresh fixture.
            orders::frmSectionExams::unload(all);
            closeWindows();
            TearDown();
            SetUp();
        }
}
