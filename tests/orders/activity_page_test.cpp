#include "orders/OrderSave.h"
#include "OrdersFixture.h"

#include "orders/RequestLists.h"
#include "orders/WardReports.h"
#include "rules/SaveGates.h"
#include "shell/Settings.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

using testsupport::OrdersTest;

namespace {

class ActivityPageTest : public OrdersTest {
protected:
    QStringList columnOf(ui::FlexGrid *g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->rows(); ++r)
            out << g->textMatrix(r, col);
        return out;
    }
    // The cancellation sign-in with its reason.
    void queueCancellation(const QString &user, const QString &password, const QString &reason,
                           std::function<void()> meanwhile = {})
    {
        dialogs.queue([=](QDialog &d) {
            if (meanwhile)
                meanwhile();
            if (user.isEmpty())
                return int(QDialog::Rejected);
            testsupport::child<QLineEdit>(d, "txtUserID")->setText(user);
            testsupport::child<QLineEdit>(d, "txtAccessCode")->setText(password);
            testsupport::child<QPlainTextEdit>(d, "txtRemarks")->setPlainText(reason);
            testsupport::child<QPushButton>(d, "cmdOK")->click();
            return int(QDialog::Rejected);
        });
    }
    int rowOf(ui::FlexGrid *g, const QString &requestNum)
    {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, g->cols() - 1) == requestNum)
                return r;
        return -1;
    }
    void revoke(frmFinal &chart, const QString &requestNum)
    {
        ui::FlexGrid *g = grid(chart, "mshflexProcessed_1");
        const int r = rowOf(g, requestNum);
        ASSERT_GT(r, 0) << requestNum.toStdString();
        g->setCurrentCell(r - 1, 1);
        orders::OrderEntry::of(chart).requestListDoubleClicked(1);
    }
    QString status(const QString &requestNum)
    {
        return text("SELECT ISNULL(RecordStatus, '') FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?", {requestNum});
    }
};

} // namespace

TEST_F(ActivityPageTest, TheListsShowProcessedPendingAndResultedRequests)
{
    frmFinal *chart = patientChart();
    ui::FlexGrid *processed = grid(*chart, "mshflexProcessed_0");
    ui::FlexGrid *pending = grid(*chart, "mshflexProcessed_1");
    ui::FlexGrid *results = grid(*chart, "mshflexProcessed_2");
    EXPECT_EQ(columnOf(processed, 5), (QStringList{"K", "XR001"}));
    EXPECT_EQ(processed->cols(), 12);
    EXPECT_EQ(processed->textMatrix(0, 4), "REQUEST DATE/TIME");
    EXPECT_TRUE(processed->textMatrix(1, 4).contains(" AM") || processed->textMatrix(1, 4).contains(" PM"));
    EXPECT_EQ(results->rows(), 3);
    EXPECT_EQ(columnOf(results, 10), (QStringList{"PATHO1", "RADIOLOGIST1"}));
    // The pending list: the first field the item, the last the request
    // number, in 13 columns.
    EXPECT_EQ(pending->cols(), 13);
    EXPECT_EQ(pending->textMatrix(1, 1), "FASTING BLOOD SUGAR");
    EXPECT_EQ(pending->textMatrix(1, 12), "LB-260390");
    EXPECT_TRUE(chart->hasPendingRequests());
    EXPECT_EQ(pending->colWidthTwips(7), 2001);
    // The assessment list, newest first.
    ui::FlexGrid *assessments = grid(*chart, "mshflexList");
    EXPECT_EQ(assessments->rows(), 3);
    EXPECT_TRUE(testsupport::child<QLineEdit>(*chart, "txtMessage")->isHidden());

    // The pending-request printouts: this station's and every station's.
    testsupport::child<QToolButton>(*chart, "imgPendingRequest_0")->click();
    EXPECT_EQ(QFileInfo(gReport.templatePath).fileName(), "List_Of_All_PendingRequest_ByAll_Station.Rpt");
    EXPECT_EQ(gReport.parameters, QVariantList{QStringLiteral("NWX")});
    testsupport::child<QToolButton>(*chart, "imgPendingRequest_1")->click();
    EXPECT_EQ(gReport.parameters, QVariantList{QString()});
    EXPECT_EQ(boxes.count(), 0);

    // Reloading the pending list alone hides the process and result columns.
    orders::Reload_PendingRequests(*chart);
    EXPECT_EQ(pending->colWidthTwips(7), 0);
    EXPECT_EQ(pending->colWidthTwips(10), 0);
    EXPECT_EQ(pending->textMatrix(1, 12), "LB-260390");
}

// The widgets of a window that were painted, and how often.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget &window)
    {
        window.installEventFilter(this);
        for (QWidget *w : window.findChildren<QWidget *>())
            w->installEventFilter(this);
    }
    QMap<QObject *, int> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted[watched];
        return false;
    }
};

TEST_F(ActivityPageTest, TheMeterMovesWhileTheListsFillWithoutPaintingTheChart)
{
    frmFinal *chart = patientChart();
    testsupport::child<QTabWidget>(*chart, "tabSSTab1")
        ->setCurrentWidget(testsupport::child<QWidget>(*chart, "tabNursesActivityPage"));
    chart->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chart));
    QApplication::processEvents();
    auto *meter = testsupport::child<QProgressBar>(*chart, "ProgressBarMeter");
    auto *box = testsupport::child<QWidget>(*chart, "pctMeter");
    // Every step painted, as a list that takes frames to fill paints them.
    orders::setMeterPaintInterval(0);
    PaintRecorder recorder(*chart);
    // The header load again (F5): the meter shown, the lists filled with
    // their requests, the meter hidden; nothing of the chart but the meter's
    // box is painted before the load returns to the event loop.
    chart->LoadPatientHeader();
    QStringList others;
    for (auto it = recorder.painted.cbegin(); it != recorder.painted.cend(); ++it)
        if (it.key() != box && it.key()->parent() != box)
            others << it.key()->objectName() + QLatin1Char(' ') + QLatin1String(it.key()->metaObject()->className());
    EXPECT_TRUE(others.isEmpty()) << others.join(QStringLiteral(", ")).toStdString();
    // Processed 2 lines, resulted 2: the meter at half and full in each.
    EXPECT_GE(recorder.painted.value(meter), 3);
    EXPECT_EQ(meter->value(), 100);
    orders::setMeterPaintInterval(16);
    // The lists are painted afterwards, in the ordinary way.
    QApplication::processEvents();
    EXPECT_GT(recorder.painted.value(grid(*chart, "mshflexProcessed_0")), 0);
}

TEST_F(ActivityPageTest, AnAdmissionWithoutRequestsShowsEmptyDisabledLists)
{
    frmFinal *chart = patientChart("104227", "261117");
    for (const char *name : {"mshflexProcessed_0", "mshflexProcessed_1", "mshflexProcessed_2"}) {
        ui::FlexGrid *g = grid(*chart, name);
        EXPECT_EQ(g->rows(), 2) << name;
        EXPECT_FALSE(g->isEnabled()) << name;
        EXPECT_EQ(g->textMatrix(1, 1), "") << name;
    }
    EXPECT_EQ(grid(*chart, "mshflexProcessed_0")->textMatrix(0, 4), "DATE/TIME" + QString(21, ' '));
    EXPECT_EQ(grid(*chart, "mshflexProcessed_1")->textMatrix(0, 4), "REQUEST DATE/TIME");
    EXPECT_FALSE(chart->hasPendingRequests());
    EXPECT_FALSE(testsupport::child<QLineEdit>(*chart, "txtMessage")->isHidden());
}

TEST_F(ActivityPageTest, AFailedReloadStopsTheDischargeOrder)
{
    frmFinal *chart = patientChart("104227", "261117");
    gIsCutoffClearance = false;
    database().conn().runNativeScript(QStringLiteral("DROP TABLE BILLING__tbCashAssessment;"));
    QStringList windows;
    patients::setChartOpener("frmHBPS", [&](frmFinal &, const patients::ChartLaunch &) { windows << "frmHBPS"; });
    patients::setChartOpener("frmHBPSCaseRate", [&](frmFinal &, const patients::ChartLaunch &) { windows << "frmHBPSCaseRate"; });
    boxes.clear();
    EXPECT_FALSE(chart->Get_CanPenProc());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().title, "Notification");
    EXPECT_TRUE(boxes.last().text.endsWith("Please notify your IT department."));
    boxes.clear();
    chart->cmdNextPatient_Click(frmFinal::btnDischargeOrder);
    EXPECT_EQ(boxes.count(), 1);  // the error box, and nothing after it
    EXPECT_TRUE(windows.isEmpty());
    patients::setChartOpener("frmHBPS", nullptr);
    patients::setChartOpener("frmHBPSCaseRate", nullptr);
}

TEST_F(ActivityPageTest, RevocationChecksRightStationStateAndSignIn)
{
    signIn(QStringLiteral("CNURSE"));
    wardDb().execute("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, "
                     "StationID, RequestDate, RequestBy) VALUES ('LB-9001', '261116', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', "
                     "'NWX', GETDATE(), 'SNURSE'), ('LB-9002', '261116', 'LB', 'CHOL', 'CHOLESTEROL', 'NWX', GETDATE(), 'SNURSE')");
    frmFinal *chart = patientChart();

    // Another station's request, while patients may not move with pending
    // requests.
    gIsAllowRoomTransferWithPendingRequest = false;
    boxes.clear();
    revoke(*chart, "LB-260390");
    EXPECT_EQ(boxes.texts(), QStringList{"You can't revoked item(s)/exam(s) requested from station: ICU"});
    EXPECT_EQ(status("LB-260390"), "");

    // Confirmation declined; then three cancelled sign-ins each answered
    // Yes, then a valid one: exactly one revocation, with its reason.
    boxes.clear();
    boxes.queue(ui::Answer::No);
    revoke(*chart, "LB-9001");
    EXPECT_EQ(boxes.texts(), QStringList{"Are you sure you want to cancel COMPLETE BLOOD COUNT?"});
    EXPECT_EQ(dialogs.count(), 0);
    boxes.clear();
    boxes.queue({ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes, ui::Answer::Yes});
    for (int i = 0; i < 3; ++i)
        queueCancellation({}, {}, {});
    queueCancellation("CNURSE", "charge123", "Doctor's order; wrong 100% _exam_");
    revoke(*chart, "LB-9001");
    EXPECT_EQ(dialogs.count(), 4);
    EXPECT_EQ(status("LB-9001"), "R");
    EXPECT_EQ(text("SELECT RevokeBy FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'LB-9001'"), "CNURSE");
    EXPECT_EQ(text("SELECT RevokeRemarks FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'LB-9001'"),
              "Doctor's order; wrong 100% _exam_");
    EXPECT_EQ(rowOf(grid(*chart, "mshflexProcessed_1"), "LB-9001"), -1);

    // Processed by the section while the nurse signed in: nothing revoked,
    // the processor named.
    boxes.clear();
    dialogs.clear();
    boxes.queue(ui::Answer::Yes);
    queueCancellation("CNURSE", "charge123", "duplicate", [this] {
        wardDb().execute("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X', ProcessBy = 'MEDTECH1', "
                         "ProcessDate = GETDATE() WHERE RequestNum = 'LB-9002'");
    });
    revoke(*chart, "LB-9002");
    EXPECT_EQ(status("LB-9002"), "X");
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_TRUE(boxes.last().text.startsWith("Item(s)/exam(s) requested has been processed By: MEDTECH1 at "));

    // With the setting on, another station's pending request may be
    // revoked here; a revoked one still cannot.
    gIsAllowRoomTransferWithPendingRequest = true;
    boxes.clear();
    dialogs.clear();
    boxes.queue(ui::Answer::Yes);
    queueCancellation("CNURSE", "charge123", "moved");
    revoke(*chart, "LB-260390");
    EXPECT_EQ(status("LB-260390"), "R");
    EXPECT_EQ(dialogs.count(), 1);

    // A user without right 2 is refused at once.
    signIn(QStringLiteral("SNURSE"));
    wardDb().execute("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, "
                     "StationID, RequestDate) VALUES ('LB-9003', '261116', 'LB', 'K', 'POTASSIUM', 'NWX', GETDATE())");
    chart->Get_CanPenProc();
    boxes.clear();
    dialogs.clear();
    revoke(*chart, "LB-9003");
    EXPECT_EQ(boxes.texts(), QStringList{"Sorry, you don't have access right to Cancel Requested Exams."});
    EXPECT_EQ(status("LB-9003"), "");
}

// A request that can no longer be found is never answered as revoked: the
// list showed it pending, it is gone by the time the nurse has signed in,
// and the nurse is told nothing was cancelled; a number that never was a
// request is refused the same way.
TEST_F(ActivityPageTest, ARequestThatCanNoLongerBeFoundIsNeverRevoked)
{
    signIn(QStringLiteral("CNURSE"));
    wardDb().execute("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, Description, "
                     "StationID, RequestDate, RequestBy) VALUES ('LB-9001', '261116', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', "
                     "'NWX', GETDATE(), 'SNURSE')");
    frmFinal *chart = patientChart();
    boxes.clear();
    boxes.queue(ui::Answer::Yes);
    queueCancellation("CNURSE", "charge123", "duplicate", [this] {
        wardDb().execute("DELETE FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'LB-9001'");
    });
    revoke(*chart, "LB-9001");
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, "Item(s)/exam(s) requested can no longer be found. Nothing was cancelled.");

    const auto refused = orders::revokeRequestIfPending(wardDb(), chart->patient().admissionId,
                                                        QStringLiteral("LB-NONE"), QStringLiteral("CNURSE"),
                                                        QStringLiteral("duplicate"));
    ASSERT_TRUE(refused.has_value()) << "answered as revoked";
    EXPECT_TRUE(refused->eof());
}

TEST_F(ActivityPageTest, TheWardReportsDispatchByTrimmedTypeWithRightsAndDates)
{
    frmFinal *chart = patientChart();
    // " 3 " is type 3: the date prompt, then the report with its dates.
    dialogs.queue([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "ENTER Report Date");
        testsupport::child<QPushButton>(d, "cmdOption_0")->click();
        return int(QDialog::Accepted);
    });
    orders::OrderEntry::of(*chart).printWardReport(" 3 ");
    EXPECT_EQ(QFileInfo(gReport.templatePath).fileName(), "List_Of_Proccess_Request_AllPatient.rpt");
    ASSERT_EQ(gReport.parameters.size(), 4);
    EXPECT_FALSE(gReport.parameters[0].toString().isEmpty());
    EXPECT_EQ(gReport.parameters[2].toString(), "NWX");

    const struct {
        const char *type;
        const char *templateFile;
        int values;
        const char *windowMenu;  // the name of a viewer without a caption
    } cases[] = {{"0", "Diet_List.Rpt", 4, ""},
                 {"1", "CensusByStation_GUV.rpt", 1, ""},
                 {"2", "NurseDischargeReport.rpt", 3, ""},
                 {"4", "Posted Medicines.RPT", 2, "Posted Medicines - "},
                 {"5", "Posted Supplies.RPT", 2, "Posted Supplies - "},
                 {"6", "List_Of_Proccess_Request_New.rpt", 2, ""},
                 {"7", "PatientDischargeNoticeStatus.RPT", 1, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        gReport = OpenReport();
        orders::OrderEntry::of(*chart).printWardReport(QLatin1String(c.type));
        EXPECT_EQ(QFileInfo(gReport.templatePath).fileName(), QLatin1String(c.templateFile));
        EXPECT_EQ(gReport.parameters.size(), c.values);
        // The posted medicines and supplies open without a caption: the
        // Window menu names them by their report and the patient.
        EXPECT_EQ(gReport.windowMenuText,
                  *c.windowMenu ? QLatin1String(c.windowMenu) + chart->box(QStringLiteral("txtPatient")).trimmed()
                                : QString());
    }
    EXPECT_EQ(gReport.parameters[0].toString(), "NWX");
    // A type not in the table does nothing; a cancelled prompt prints
    // nothing and says nothing; SNURSE lacks rights 18 and 21.
    gReport = OpenReport();
    boxes.clear();
    orders::OrderEntry::of(*chart).printWardReport("10");
    dialogs.queue([](QDialog &) { return int(QDialog::Rejected); });
    orders::OrderEntry::of(*chart).printWardReport("3");
    EXPECT_FALSE(gReport.isOpen);
    EXPECT_EQ(boxes.count(), 0);
    orders::OrderEntry::of(*chart).printWardReport("8");
    orders::OrderEntry::of(*chart).printWardReport("9");
    EXPECT_EQ(boxes.texts(), (QStringList{"Sorry, you don't have access right to view Detailed Income Report.",
                                         "Sorry, you don't have access right to view Summary Income Report."}));
    EXPECT_FALSE(gReport.isOpen);
    EXPECT_EQ(dialogs.count(), 2);
}

TEST_F(ActivityPageTest, TheRequestComponentAnswersKindsOneToThreeOverTheSessionsConnection)
{
    gActivityRequests = std::make_unique<components::ActivityRequest>();
    frmFinal *chart = patientChart();
    EXPECT_EQ(grid(*chart, "mshflexProcessed_1")->textMatrix(1, 12), "LB-260390");
    EXPECT_EQ(boxes.count(), 0);
    auto *component = static_cast<components::ActivityRequest *>(gActivityRequests.get());
    const db::Recordset pending = component->GetRequests("261116", "2");
    ASSERT_EQ(pending.fieldCount(), 12);
    EXPECT_EQ(pending.columnNames().first(), "ITEM DESCRIPTION");
    EXPECT_EQ(pending.columnNames().last(), "RequestNum");
    EXPECT_EQ(component->GetRequests("261116", "1").columnNames().at(3), "Request Date/Time");
    EXPECT_TRUE(component->GetRequests("261116", "4").isEmpty());
    gActivityRequests.reset();
}

// What counts as a pending request, asked of every reader of the pending
// requests on its own: the chart's pending list, the hospital's
// List_PendingRequest and the saves' own check list exactly the requests
// without a status (none, empty or blanks), never a processed or revoked
// one; the discharge tab refuses on them.
TEST_F(ActivityPageTest, EveryReaderOfThePendingRequestsKeepsOneRule)
{
    const QString id = QStringLiteral("261105");
    const auto requestNumbers = [](db::Recordset rs) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("RequestNum")).trimmed();
        out.sort();
        return out;
    };
    const auto addRequest = [&](const char *number, const QVariant &status) {
        wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, "
                                        "ItemID, Description, StationID, RequestDate, RecordStatus) VALUES "
                                        "(?, ?, 'LB', 'K', 'POTASSIUM', 'NWX', GETDATE(), ?)"),
                         {QString::fromLatin1(number), id,
                          status.isValid() ? db::Param(status.toString()) : db::Param(db::Null)});
    };
    wardDb().execute(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?"), {id});
    wardDb().execute(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {id});
    wardDb().execute(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, NoticeDate, SentBy, RECORDSTATUS) "
                                    "VALUES (?, GETDATE(), 'CNURSE', 'P')"),
                     {id});
    addRequest("LB-9401", QVariant());              // no status
    addRequest("LB-9402", QStringLiteral(""));      // an empty one
    addRequest("LB-9403", QStringLiteral("  "));    // blanks
    addRequest("LB-9404", QStringLiteral("X"));     // processed
    addRequest("LB-9405", QStringLiteral("R"));     // revoked
    const QStringList pending{"LB-9401", "LB-9402", "LB-9403"};
    EXPECT_EQ(requestNumbers(orders::listRequests(wardDb(), id, QStringLiteral("2"))), pending);
    EXPECT_EQ(requestNumbers(wardDb().callProcedure(QStringLiteral("STATION..List_PendingRequest"), {id})), pending);
    EXPECT_TRUE(rules::hasPendingRequest(wardDb(), id));
    const rules::GateSubject subject{id, QString(), QString()};
    EXPECT_EQ(rules::firstRefusal(wardDb(), rules::dischargeTabGates(true), subject).value_or(rules::GateRefusal{}).text,
              "Patient has pending request(s)! Can't discharge this patient.");

    wardDb().execute(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND RequestNum IN "
                                    "('LB-9401', 'LB-9402', 'LB-9403')"),
                     {id});
    EXPECT_EQ(requestNumbers(orders::listRequests(wardDb(), id, QStringLiteral("2"))), QStringList());
    EXPECT_EQ(requestNumbers(wardDb().callProcedure(QStringLiteral("STATION..List_PendingRequest"), {id})),
              QStringList());
    EXPECT_FALSE(rules::hasPendingRequest(wardDb(), id));
    EXPECT_FALSE(rules::firstRefusal(wardDb(), rules::dischargeTabGates(true), subject));
}
