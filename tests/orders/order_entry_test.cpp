/*
 * Drives the chart's order entry as a nurse would, by ticking exam lines, answering the windows
 * that follow and deleting rows, then compares the orders grid with the ticks. A tick and its
 * order row belong together: an accepted exam has both, and removing the row clears the tick.
 * Answers to message boxes and remarks windows are queued before the action that opens them.
 * Conditions such as rates, clearances and earlier requests are set by writing to the ward
 * database, which order entry reads again.
 */
#include "OrdersFixture.h"

#include "orders/OrderRow.h"
#include "rules/Mailboxes.h"
#include "rules/RateLookups.h"

using testsupport::OrdersTest;

namespace {

class OrderEntryTest : public OrdersTest {};

} // namespace

TEST_F(OrderEntryTest, TheResetLaysOutTheGridsAndLoadsListsAndReports)
{
    frmFinal *chart = patientChart();
    ui::FlexGrid *g = ordersGrid(*chart);
    EXPECT_EQ(g->cols(), orders::kOrderCols);
    // An empty grid still has two rows, the header and one blank row, so a row count of 2 does not
    // tell it from a grid with one order; isEmptyGrid does.
    EXPECT_EQ(g->rows(), 2);
    EXPECT_TRUE(g->isEmptyGrid());
    EXPECT_EQ(g->textMatrix(0, 1), "DEPT");
    EXPECT_EQ(g->textMatrix(0, 3), "DESCRIPTION" + QString(38, ' '));
    EXPECT_EQ(g->colWidthTwips(5) > 0, gIsShowAmount);
    // Columns from 9 on have no width but still hold data of the order; column 16 is read by a
    // later test.
    for (int c = 9; c < orders::kOrderCols; ++c)
        EXPECT_EQ(g->colWidthTwips(c), 0) << c;
    EXPECT_FALSE(grid(*chart, "mshflexProfileList")->isVisible());
    EXPECT_GT(list(*chart, "lstListLaboratory")->count(), 5);
    EXPECT_EQ(list(*chart, "lstListOthers")->count(), 11);
    EXPECT_EQ(gMsgSameExamRequested, "The same exam had been requested at...");
    EXPECT_EQ(gMsgExamPending, "   and it is pending.");

    // The amount column follows the database at the next reset.
    wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 0"));
    orders::OrderEntry::of(*chart).Initialize();
    EXPECT_EQ(g->colWidthTwips(5), 0);

    // Ten reports: pictures on rows 1 to 9, none on row 10; eleven: none on
    // 10 and 11; none listed: the list is disabled with one empty row.
    ui::FlexGrid *reports = grid(*chart, "mshflexReports");
    // The grid counts its header as row 0, while item() counts from the first row below it, hence
    // the minus one.
    auto pictured = [reports](int row) { return !reports->item(row - 1, 2)->icon().isNull(); };
    // Ten reports and the header.
    ASSERT_EQ(reports->rows(), 11);
    EXPECT_EQ(reports->textMatrix(0, 3), "Report Name");
    for (int r = 1; r <= 9; ++r)
        EXPECT_TRUE(pictured(r)) << r;
    EXPECT_FALSE(pictured(10));
    wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurse_ReportList (ReportType, ReportName, RecordStatus) "
                                    "VALUES ('10', 'Zz extra', 1)"));
    orders::OrderEntry::of(*chart).Initialize();
    ASSERT_EQ(reports->rows(), 12);
    EXPECT_FALSE(pictured(10));
    EXPECT_FALSE(pictured(11));
    wardDb().execute(QStringLiteral("UPDATE STATION..tbNurse_ReportList SET RecordStatus = 0"));
    orders::OrderEntry::of(*chart).Initialize();
    EXPECT_EQ(reports->rows(), 2);
    // The two rows left are the header and a blank one, so being disabled is what marks the list
    // as having nothing to open.
    EXPECT_FALSE(reports->isEnabled());
}

TEST_F(OrderEntryTest, TickingLaboratoryExamsAddsRowsAndAProfileTakesOutItsOrderedMembers)
{
    frmFinal *chart = patientChart();
    QListWidget *lab = list(*chart, "lstListLaboratory");
    order(*chart, "lstListLaboratory", "CBC", "fasting");
    order(*chart, "lstListLaboratory", "CHOL");
    EXPECT_EQ(column(*chart, 2), (QStringList{"CBC", "CHOL"}));
    // CHOL is already ordered and is a member of LIPID, so ticking the profile shows one box
    // naming it. The profile then takes the place of the member's row.
    boxes.queue(ui::Answer::Ok);  // the member named
    order(*chart, "lstListLaboratory", "LIPID");
    EXPECT_TRUE(boxes.texts().contains("The Exam CHOLESTEROL in the ORDER LIST is included in this Profile(LIPID PROFILE)"))
        << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(column(*chart, 2), (QStringList{"CBC", "LIPID"}));
    EXPECT_FALSE(ticked(line(lab, "CHOL")));
    EXPECT_TRUE(ticked(line(lab, "LIPID")));

    // Row 0 is the header, so the first order is row 1. CBC was ordered before the profile and
    // must be untouched by the exchange.
    const orders::OrderRow cbc = orders::OrderRow::fromGrid(*ordersGrid(*chart), 1);
    EXPECT_EQ(cbc.dept, "LB");
    EXPECT_EQ(cbc.description, "Complete blood count");
    EXPECT_EQ(cbc.quantity, "1");
    EXPECT_EQ(cbc.section, "HEMA");
    EXPECT_EQ(cbc.remarks, "fasting");
    EXPECT_EQ(cbc.listName, "lstListLaboratory");
    // The order remembers its line both by position, kept as text, and by the full text of the
    // line; the two must point to the same item.
    EXPECT_EQ(lab->item(cbc.listIndex.toInt())->text(), cbc.listLine);
    EXPECT_EQ(cbc.specimen, "S01");
    EXPECT_EQ(cbc.portable, "");
    EXPECT_EQ(cbc.reason, "per attending");
    // 261116 lies in a class-2 room? Whatever its class, CBC is priced.
    EXPECT_FALSE(cbc.amount.isEmpty());
    // The header counts here too, which leaves three rows for the profile's members.
    EXPECT_EQ(grid(*chart, "mshflexProfileList")->rows(), 4);

    // A member of the chosen profile is refused; unticking the profile
    // takes its row and its members out.
    boxes.clear();
    boxes.queue(ui::Answer::Ok);
    // Ticked directly and not through order(), because the refusal comes before any remarks are
    // asked for; the check on unexpected dialogs at the end would show a window that opened.
    tick(line(lab, "CHOL"));
    EXPECT_EQ(boxes.texts(), QStringList{"This Exam CHOLESTEROL is included in this Profile(LIPID PROFILE)"});
    EXPECT_FALSE(ticked(line(lab, "CHOL")));
    tick(line(lab, "LIPID"), false);
    EXPECT_EQ(column(*chart, 2), QStringList{"CBC"});
    EXPECT_TRUE(grid(*chart, "mshflexProfileList")->isEmptyGrid());
    EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(OrderEntryTest, EscapeInTheRemarksOfAProfileLeavesTheOrderAsItWas)
{
    frmFinal *chart = patientChart();
    QListWidget *lab = list(*chart, "lstListLaboratory");
    order(*chart, "lstListLaboratory", "CHOL");
    // Two windows need an answer: the box about CHOL, already ordered, and the remarks window,
    // which is escaped. Agreeing to the first must not remove CHOL for good when the second is
    // abandoned.
    boxes.queue(ui::Answer::Ok);
    queueRemarksEscaped();
    tick(line(lab, "LIPID"));
    // No row and no tick, the ordered member stays ordered, the members
    // just recorded are withdrawn.
    EXPECT_EQ(column(*chart, 2), QStringList{"CHOL"});
    EXPECT_FALSE(ticked(line(lab, "LIPID")));
    EXPECT_TRUE(ticked(line(lab, "CHOL")));
    EXPECT_TRUE(grid(*chart, "mshflexProfileList")->isEmptyGrid());
    // The flag is global, so if it stayed set it would outlast this order and reach the next one.
    EXPECT_FALSE(gIsRemarksCancelled);
}

TEST_F(OrderEntryTest, EscapeInTheRemarksUnticksTheExamItDidNotOrder)
{
    const struct {
        const char *list;
        const char *code;
    } cases[] = {{"lstListLaboratory", "CBC"}, {"lstListXray", "XR002"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        frmFinal *chart = patientChart();
        QListWidgetItem *item = line(list(*chart, c.list), QLatin1String(c.code));
        queueRemarksEscaped();
        tick(item);
        EXPECT_FALSE(ticked(item));
        EXPECT_TRUE(ordersGrid(*chart)->isEmptyGrid());
        EXPECT_FALSE(gIsRemarksCancelled);
    }
    // Nothing is left in the queue, so the remarks window really opened for both exams and the
    // ticks were not lost to an earlier refusal.
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(OrderEntryTest, RefusedTicksAreTakenBackExceptOnAClosedAccount)
{
    struct Case {
        const char *what;
        // Run after the chart is open, so the refusal must come from what holds at the moment of
        // the tick and not from what was loaded with the chart.
        std::function<void(OrderEntryTest &)> arrange;
        const char *message;
        // True for the closed account alone: its message is shown and no row is added, yet the
        // tick remains.
        bool staysTicked;
    };
    const QList<Case> cases = {
        {"no right 1", [](OrderEntryTest &t) { t.signIn(QStringLiteral("RELIEF")); },
         "Sorry, you don't have access right to Request Xray Exams.", false},
        {"department cleared",
         [](OrderEntryTest &t) {
             t.wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseDeptClearance (IDNum, DepartmentID, ClearDate, "
                                               "ClearBy) VALUES ('261116', 'XR', GETDATE(), 'XRAY1')"));
         },
         "Patient is already cleared by (Xray Department). If you have requests to make, notify the Billing staff "
         "immediately for further instructions.",
         false},
        {"cash basis",
         [](OrderEntryTest &t) {
             t.wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyXray = 0 WHERE IDNum = '261116'"));
         },
         "The patient's account has been placed under cash basis for ( Xray Charges ) by the Billing Officer. Please "
         "advise the patient/watcher to see the Billing staff immediately for further instructions.",
         false},
        {"account closed",
         [](OrderEntryTest &t) {
             t.wardDb().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = GETDATE() WHERE IDNum = '261116'"));
         },
         "The patient's account has already been closed . If you have charges to make, notify the Billing staff "
         "immediately for further instructions.",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmFinal *chart = patientChart();
        c.arrange(*this);
        // Drops boxes from opening the chart, so that the comparison below sees this tick's
        // message and nothing else.
        boxes.clear();
        QListWidgetItem *xr = line(list(*chart, "lstListXray"), "XR001");
        tick(xr);
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(ticked(xr), c.staysTicked);
        EXPECT_TRUE(ordersGrid(*chart)->isEmptyGrid());
        // Each refusal comes before the remarks window is opened.
        EXPECT_EQ(dialogs.count(), 0);
        // The fixture is taken down and set up again by hand, so that one case's sign-in and
        // database changes cannot cause the next case's refusal. Windows are closed first, and the
        // chart is fetched anew at the top of the loop. Ending on SetUp leaves a state for the
        // TearDown that the test framework runs itself.
        closeWindows();
        TearDown();
        SetUp();
    }
}

TEST_F(OrderEntryTest, PendingProcessedAndDuplicateExamsAreNotAddedTwice)
{
    frmFinal *chart = patientChart();
    // FBS is pending for the patient (sent by the ICU).
    boxes.queue(ui::Answer::Ok);
    QListWidgetItem *fbs = line(list(*chart, "lstListLaboratory"), "FBS");
    tick(fbs);
    ASSERT_EQ(boxes.count(), 1);
    // The text between the two fixed parts depends on the request, so just the beginning and the
    // end are compared.
    EXPECT_TRUE(boxes.last().text.startsWith("The same exam had been requested at..."));
    EXPECT_TRUE(boxes.last().text.endsWith("   and it is pending."));
    EXPECT_FALSE(ticked(fbs));

    // An x-ray processed today: No refuses, Yes repeats it.
    wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                                    "StationID, RequestDate, RecordStatus, ProcessBy, ProcessDate) VALUES ('XR-1', '261116', "
                                    "'XR', 'XR002', 'NWX', GETDATE(), 'X', 'RADIO1', GETDATE())"));
    QListWidgetItem *xr2 = line(list(*chart, "lstListXray"), "XR002");
    boxes.clear();
    boxes.queue(ui::Answer::No);
    tick(xr2);
    EXPECT_TRUE(boxes.last().text.startsWith("This Request has been PROCCESSED TODAY AT "));
    EXPECT_FALSE(ticked(xr2));
    boxes.queue(ui::Answer::Yes);
    order(*chart, "lstListXray", "XR002", "again", false, true);
    EXPECT_EQ(column(*chart, 2), QStringList{"XR002"});
    // Column 16 marks an exam repeated after the question: "1" here, "0" for the ordinary order of
    // 5001 added below.
    EXPECT_EQ(column(*chart, 16), QStringList{"1"});

    // The same code in the ultrasound list is refused as a duplicate.
    order(*chart, "lstListXray", "5001");
    boxes.clear();
    boxes.queue(ui::Answer::Ok);
    QListWidgetItem *us = line(list(*chart, "lstListUltra"), "5001");
    tick(us);
    EXPECT_EQ(boxes.texts(), QStringList{"Examination is already in the Orders List."});
    EXPECT_FALSE(ticked(us));
    EXPECT_EQ(column(*chart, 16), (QStringList{"1", "0"}));
}

TEST_F(OrderEntryTest, PricesFollowThePatientClassAndTheInternationalRate)
{
    // All eight rates are set alike, so the patient's class cannot affect the price and the
    // international addition shows by itself.
    wardDb().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoXrayExam SET RateA = 100, RateB = 100, RateC = 100, RateD = 100, "
                                    "RateE = 100, RateF = 100, RateG = 100, RateH = 100 WHERE XrayexamID = 'XR001'"));
    wardDb().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoXrayExam SET RateA = 123.45, RateB = 123.45, RateC = 123.45, "
                                    "RateD = 123.45, RateE = 123.45, RateF = 123.45, RateG = 123.45, RateH = 123.45 "
                                    "WHERE XrayexamID = 'XR002'"));
    wardDb().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoXrayExam SET RateA = NULL, RateB = NULL, RateC = NULL, RateD = NULL, "
                                    "RateE = NULL, RateF = NULL, RateG = NULL, RateH = NULL WHERE XrayexamID = '5001'"));
    wardDb().execute(QStringLiteral("UPDATE STATION..tbNursePatientClass SET isInternational = 'Y' WHERE IDNum = '261116'"));
    frmFinal *chart = patientChart();
    ASSERT_TRUE(gParameters.AllowInternationalRate());
    order(*chart, "lstListXray", "XR001");
    order(*chart, "lstListXray", "XR002");
    // The international rate adds a tenth: 100 becomes 110, and 123.45 becomes 135.795, kept to
    // three decimals and not rounded to centavos.
    EXPECT_EQ(column(*chart, 5), (QStringList{"110", "135.795"}));
    // An exam without a price is refused before the remarks, as every route
    // refuses it: no row with an empty amount.
    boxes.clear();
    QListWidgetItem *unpriced = line(list(*chart, "lstListXray"), "5001");
    tick(unpriced);
    EXPECT_FALSE(ticked(unpriced));
    EXPECT_EQ(column(*chart, 2), (QStringList{"XR001", "XR002"}));
    EXPECT_EQ(boxes.texts(), QStringList{rules::missingRateMessage()});
    // The answers queued for the two priced exams were used up, and none was queued for the third.
    EXPECT_EQ(dialogs.pending(), 0);
}

// Covers the three origins an order row can have: a list on the chart, a pick-list in a window of
// its own, and no list at all.
TEST_F(OrderEntryTest, RemovingAnOrderUnticksItsLineWhicheverListItCameFrom)
{
    frmFinal *chart = patientChart();
    order(*chart, "lstListLaboratory", "CBC");
    order(*chart, "lstListXray", "XR001");
    order(*chart, "lstListUltra", "US002");
    // A line of a pick-list, as that window writes it.
    QListWidget pickList;
    pickList.setObjectName("lstListCT");
    pickList.setSortingEnabled(true);
    // Made without a parent so that its flags and tick are set before it enters the list; addItem
    // then hands it to the list, which deletes it.
    auto *ct = new QListWidgetItem("Ct scan of the head, plain");
    ct->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    ct->setCheckState(Qt::Checked);
    pickList.addItem(ct);
    // Order entry finds a pick-list by name through this hook; for other names it gets null,
    // meaning no such window.
    orders::gSectionWindows.pickList = [&](const QString &name) { return name == "lstListCT" ? &pickList : nullptr; };
    orders::OrderRow row;
    row.dept = "CT";
    row.code = "CT01";
    row.listName = "lstListCT";
    row.listLine = ct->text();
    row.listIndex = "0";
    orders::appendOrderRow(*ordersGrid(*chart), row);
    // No list name, line or index: there is no tick to take back, and the row must still be
    // removable.
    orders::OrderRow typed;
    typed.dept = "MR";
    typed.code = "MRI1";
    orders::appendOrderRow(*ordersGrid(*chart), typed);

    ui::FlexGrid *g = ordersGrid(*chart);
    // Looks the code up afresh on each call, since removing a row moves the later ones up. The
    // search counts the header as row 0, but setCurrentCell does not, hence r - 1. A code that is
    // not found fails the test instead of deleting whichever row is current.
    auto remove = [&](const QString &code) {
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 2) == code) {
                g->setCurrentCell(r - 1, 2);
                testsupport::child<QPushButton>(*chart, "cmdDelete")->click();
                return;
            }
        ADD_FAILURE() << code.toStdString();
    };
    remove("XR001");
    EXPECT_EQ(column(*chart, 2), (QStringList{"CBC", "US002", "CT01", "MRI1"}));
    EXPECT_FALSE(ticked(line(list(*chart, "lstListXray"), "XR001")));
    EXPECT_TRUE(ticked(line(list(*chart, "lstListUltra"), "US002")));
    remove("CT01");
    EXPECT_EQ(ct->checkState(), Qt::Unchecked);
    remove("MRI1");
    remove("US002");
    EXPECT_FALSE(ticked(line(list(*chart, "lstListUltra"), "US002")));
    remove("CBC");
    EXPECT_FALSE(ticked(line(list(*chart, "lstListLaboratory"), "CBC")));
    // Removing the last order leaves the blank row in place, as after a reset.
    EXPECT_TRUE(g->isEmptyGrid());
    EXPECT_EQ(g->rows(), 2);
    // Deleting asks for no confirmation.
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(OrderEntryTest, AClickOnTheLineTicksItAsTheTickBoxDoes)
{
    frmFinal *chart = patientChart();
    // The chart is given a size and its events are handled first, so that the line's rectangle is
    // the one the mouse click will meet.
    chart->resize(1400, 900);
    QApplication::processEvents();
    QListWidget *xray = list(*chart, "lstListXray");
    QListWidgetItem *item = line(xray, "XR002");
    // The middle of the row lies on the text, away from the tick box, where a plain list would not
    // change the tick.
    const QPoint onText = xray->visualItemRect(item).center();
    // One answer is enough for both clicks, because unticking asks for no remarks.
    queueRemarks();
    QTest::mouseClick(xray->viewport(), Qt::LeftButton, {}, onText);
    EXPECT_TRUE(ticked(item));
    EXPECT_EQ(column(*chart, 2), QStringList{"XR002"});
    // The same click again must undo the first completely, taking out both the tick and the row.
    QTest::mouseClick(xray->viewport(), Qt::LeftButton, {}, onText);
    EXPECT_FALSE(ticked(item));
    EXPECT_TRUE(ordersGrid(*chart)->isEmptyGrid());
}
