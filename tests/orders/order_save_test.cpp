#include "OrdersFixture.h"
#include "support/ForwardingConnection.h"

#include "orders/LabRequestForm.h"
#include "orders/OrderRow.h"
#include "rules/Mailboxes.h"
#include "rules/SaveGates.h"
#include "builder/HospitalDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DemoConnection.h"

#include <QRegularExpression>
#include <functional>

using testsupport::OrdersTest;

namespace {

// The connection of a save, recording every procedure it calls; a call can
// be made to fail.
class RecordingConnection : public testsupport::ForwardingConnection {
public:
    explicit RecordingConnection(db::Connection &inner) : ForwardingConnection(inner) {}
    struct Call {
        QString name;
        db::Params args;
    };
    QList<Call> calls;
    std::function<bool(const QString &name, int nth)> failOn;

    QStringList names() const
    {
        QStringList out;
        for (const Call &c : calls)
            out << c.name;
        return out;
    }
    QList<Call> of(const QString &name) const
    {
        QList<Call> out;
        for (const Call &c : calls)
            if (c.name == name)
                out << c;
        return out;
    }

    db::Recordset callProcedure(const QString &name, const db::Params &args) override
    {
        calls.append({name, args});
        if (failOn && failOn(name, int(of(name).size())))
            throw db::DbError(QStringLiteral("Deadlock victim"));
        return inner().callProcedure(name, args);
    }
};

orders::OrderRow orderLine(const char *dept, const char *code, const char *name, const char *amount = "100",
                      const char *section = "", const char *portable = "")
{
    orders::OrderRow r;
    r.dept = QLatin1String(dept);
    r.code = QLatin1String(code);
    r.description = QLatin1String(name);
    r.quantity = QStringLiteral("1");
    r.amount = QLatin1String(amount);
    r.section = QLatin1String(section);
    r.stat = QStringLiteral("N");
    r.remarks = QStringLiteral("r");
    r.specimen = QStringLiteral("0");
    r.amPickUp = QStringLiteral("0");
    r.portable = QLatin1String(portable);
    return r;
}

class OrderSaveTest : public OrdersTest {
protected:
    orders::OrderSaveInput input()
    {
        orders::OrderSaveInput in = saveInputOf261116();
        in.lbDirect = in.xrDirect = in.usDirect = true;
        return in;
    }
    int pending() { return scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = '261116' "
                                                 "AND ISNULL(RecordStatus, '') = ''")); }
};

} // namespace

TEST_F(OrderSaveTest, OneTransactionWritesEveryLineAndChargesEachSectionOnce)
{
    RecordingConnection rec(wardDb());
    const QList<orders::OrderRow> rows = {orderLine("LB", "CBC", "Complete blood count", "350", "HEMA"),
                                          orderLine("XR", "XR001", "Chest pa", "450", "", "1"),
                                          orderLine("XR", "XR002", "Chest pa and lateral", "650", "", "0"),
                                          orderLine("CT", "CT01", "Ct head", ""), orderLine("lb", "K", "Potassium")};
    const int before = pending();
    const orders::OrderSaveResult result = orders::saveExamRequests(rec, input(), rows);
    EXPECT_TRUE(result.hasLaboratoryLines);
    EXPECT_EQ(pending(), before + 5);

    const auto logBook = rec.of("STATION..Nurse_AppendNurseLogBook");
    ASSERT_EQ(logBook.size(), 5);
    for (const auto &c : logBook)
        EXPECT_EQ(c.args.size(), 25);
    const db::Params &first = logBook[0].args;
    EXPECT_EQ(first[8].text(), "12/14/2026 02:05:09 PM");
    EXPECT_EQ(first[21].kind(), db::Param::Kind::Integer);
    EXPECT_EQ(first[23].kind(), db::Param::Kind::Integer);
    EXPECT_EQ(first[23].integer(), 0);           // no portable value: 0
    EXPECT_EQ(logBook[1].args[23].integer(), 1); // portable
    EXPECT_EQ(logBook[3].args[4].text(), "");    // unpriced CT line

    // Only the exact "LB" lines are laboratory lines.
    const auto staged = rec.of("STATION..sp_Nurse_SaveStatRequest");
    ASSERT_EQ(staged.size(), 1);
    EXPECT_EQ(staged[0].args.size(), 7);
    EXPECT_EQ(rec.of("STATION..sp_Nurse_Save_XRCharging").size(), 1);
    EXPECT_TRUE(rec.of("STATION..sp_Nurse_Save_CTCharging").isEmpty());
    EXPECT_TRUE(rec.of("Station..sp_Nurse_Append_tbBillAdjustInfo").isEmpty());
    EXPECT_EQ(rec.of("STATION..sp_Nurse_Get_RequestNum_ReferenceNum").size(), 2);

    // Distinct request numbers; the laboratory's reference number; billing
    // lines for the laboratory and the x-rays, none for CT.
    EXPECT_EQ(QSet<QString>(result.requestNumbers.begin(), result.requestNumbers.end()).size(), 5);
    EXPECT_TRUE(orders::gLabRequestReferenceNo.startsWith("LR-")) << orders::gLabRequestReferenceNo.toStdString();
    // (Beside the potassium and the chest x-ray the sections charged before.)
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = '261116' AND RevenueID = 'LB'")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = '261116' AND RevenueID = 'XR'")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = '261116' AND RevenueID = 'CT'")), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT Portable FROM STATION..tbNurseCommunicationFile WHERE IDNum = '261116' AND ItemID = 'XR001' "
                                  "AND ISNULL(RecordStatus, '') = ''")),
              "1");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = '261116' AND "
                                    "ItemID = 'CT01' AND Amount IS NULL")),
              1);
}

// A request charged when it was ordered leaves the bill with its charge
// reversed when it is revoked; a processed or already revoked request is
// refused and its charge stays; an uncharged one changes no bill line.
TEST_F(OrderSaveTest, RevokingAChargedRequestTakesItsChargeOffTheBill)
{
    const auto billTotal = [this] {
        return scalar(QStringLiteral("SELECT CAST(ISNULL(SUM(Amount), 0) AS int) FROM BILLING..tbBillDailyBill "
                                     "WHERE IDNum = '261116'"));
    };
    const int before = billTotal();
    const QList<orders::OrderRow> rows = {orderLine("LB", "CBC", "Complete blood count", "350", "HEMA"),
                                          orderLine("XR", "XR001", "Chest pa", "520"),
                                          orderLine("XR", "XR002", "Chest pa and lateral", "650"),
                                          orderLine("CT", "CT01", "Ct head", "5500")};
    const orders::OrderSaveResult saved = orders::saveExamRequests(wardDb(), input(), rows);
    ASSERT_EQ(saved.requestNumbers.size(), 4);
    ASSERT_EQ(billTotal(), before + 350 + 520 + 650) << "CT is not charged directly";
    wardDb().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' WHERE RequestNum = ?"),
                     {saved.requestNumbers[2]});

    const struct {
        int row;
        const char *status;
        int total;
    } cases[] = {{1, "R", before + 350 + 650},
                 {0, "R", before + 650},
                 {0, "R", before + 650},   // revoked already: nothing reversed twice
                 {2, "X", before + 650},   // processed: refused, the charge stays
                 {3, "R", before + 650}};  // never charged: no bill line
    for (const auto &c : cases) {
        const QString number = saved.requestNumbers[c.row];
        SCOPED_TRACE(number.toStdString());
        wardDb().callProcedure(QStringLiteral("STATION..sp_Nurse_Revoke_Request"),
                               {number, QStringLiteral("CNURSE"), QStringLiteral("wrong patient")});
        EXPECT_EQ(text(QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?"),
                       {number}),
                  QLatin1String(c.status));
        EXPECT_EQ(billTotal(), c.total);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = '261116' AND Amount < 0 "
                                    "AND UserID = 'CNURSE'")),
              2);
}

// The laboratory's charging of a save bills that save's lines and no other:
// what another nurse staged for the patient while the laboratory was not
// charged directly stays uncharged and without a reference, the request she
// revoked since included (no revocation could take its charge back).
TEST_F(OrderSaveTest, TheLaboratoryChargesTheLinesOfItsOwnSaveOnly)
{
    const QString billed = QStringLiteral("SELECT CAST(ISNULL(SUM(Amount), 0) AS int) FROM BILLING..tbBillDailyBill "
                                          "WHERE IDNum = '261116' AND RevenueID = 'LB'");
    const int before = scalar(billed);
    orders::OrderSaveInput off = input();
    off.userId = QStringLiteral("CNURSE");
    off.lbDirect = false;
    const orders::OrderSaveResult earlier = orders::saveExamRequests(
        wardDb(), off,
        {orderLine("LB", "CBC", "Complete blood count", "350", "HEMA"), orderLine("LB", "CHOL", "Cholesterol", "200", "CHEM")});
    ASSERT_EQ(earlier.requestNumbers.size(), 2);
    wardDb().callProcedure(QStringLiteral("STATION..sp_Nurse_Revoke_Request"),
                           {earlier.requestNumbers[0], QStringLiteral("CNURSE"), QStringLiteral("wrong patient")});
    ASSERT_EQ(scalar(billed), before);

    const orders::OrderSaveResult own =
        orders::saveExamRequests(wardDb(), input(), {orderLine("LB", "K", "Potassium", "250", "CHEM")});
    ASSERT_EQ(own.requestNumbers.size(), 1);
    const QString reference = orders::gLabRequestReferenceNo;
    ASSERT_TRUE(reference.startsWith("LR-")) << reference.toStdString();
    EXPECT_EQ(scalar(billed), before + 250);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE Refnum = ?"), {reference}), 1);

    const auto state = [this](const QString &request) {
        return text(QStringLiteral("SELECT ISNULL(RecordStatus, '-') + '/' + CAST(ISNULL(Charged, 0) AS varchar(1)) + '/' "
                                   "+ ISNULL(ReferenceNum, '-') FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?"),
                    {request});
    };
    EXPECT_EQ(state(earlier.requestNumbers[0]), "R/0/-");
    EXPECT_EQ(state(earlier.requestNumbers[1]), "-/0/-");
    EXPECT_EQ(state(own.requestNumbers[0]), "-/1/" + reference);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurse_StatRequest WHERE IDNum = '261116' "
                                    "AND UserID = 'CNURSE' AND ReferenceNum IS NULL")),
              2);
}

// The laboratory's charging gives its reference only to staged lines whose
// requests are still pending and uncharged: a line the save's own nurse
// staged whose request was revoked, or which the laboratory charged under a
// reference of its own meanwhile, is left without it, so that the request
// form of the reference lists the one exam it bills and no other.
TEST_F(OrderSaveTest, TheLaboratoryLeavesStaleStagedLinesOutOfItsReference)
{
    const QString billed = QStringLiteral("SELECT CAST(ISNULL(SUM(Amount), 0) AS int) FROM BILLING..tbBillDailyBill "
                                          "WHERE IDNum = '261116' AND RevenueID = 'LB'");
    const int before = scalar(billed);
    orders::OrderSaveInput staged = input();
    staged.lbDirect = false;
    const orders::OrderSaveResult save = orders::saveExamRequests(
        wardDb(), staged,
        {orderLine("LB", "CBC", "Complete blood count", "350", "HEMA"), orderLine("LB", "CHOL", "Cholesterol", "200", "CHEM"),
         orderLine("LB", "K", "Potassium", "250", "CHEM")});
    ASSERT_EQ(save.requestNumbers.size(), 3);
    const QString revoked = save.requestNumbers[0], chargedElsewhere = save.requestNumbers[1],
                  pending = save.requestNumbers[2];
    wardDb().callProcedure(QStringLiteral("STATION..sp_Nurse_Revoke_Request"),
                           {revoked, staged.userId, QStringLiteral("wrong patient")});
    wardDb().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Charged = 1, ReferenceNum = 'LR-LAB' "
                                    "WHERE RequestNum = ?"),
                     {chargedElsewhere});
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurse_StatRequest WHERE IDNum = '261116' "
                                    "AND UserID = ? AND ReferenceNum IS NULL"),
                     {staged.userId}),
              3);

    wardDb().callProcedure(QStringLiteral("LABORATORY..Lab_NurseCharging2"), {QStringLiteral("261116")});

    const QString reference = text(QStringLiteral("SELECT ReferenceNum FROM STATION..tbNurse_StatRequest WHERE RequestNum = ?"),
                                   {pending});
    ASSERT_TRUE(reference.startsWith("LR-")) << reference.toStdString();
    for (const QString &stale : {revoked, chargedElsewhere})
        EXPECT_EQ(text(QStringLiteral("SELECT ISNULL(ReferenceNum, '-') FROM STATION..tbNurse_StatRequest WHERE RequestNum = ?"),
                       {stale})
                      .toStdString(),
                  "-")
            << stale.toStdString();
    const db::Recordset form = wardDb().callProcedure(QStringLiteral("STATION..sp_Nurse__GetLabStatRequest_RequestNumber"),
                                                      {QStringLiteral("261116"), staged.userId, reference});
    ASSERT_EQ(form.recordCount(), 1);
    EXPECT_EQ(form.text(QStringLiteral("ExamID")), "K");
    EXPECT_EQ(scalar(billed), before + 250);
    EXPECT_EQ(text(QStringLiteral("SELECT ReferenceNum FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?"),
                   {chargedElsewhere}),
              "LR-LAB");
}

// Two requests of one exam charged under one laboratory reference: revoking
// one takes its own charge off the bill, not its neighbour's as well.
TEST_F(OrderSaveTest, RevokingOneOfTwoRequestsOfAnExamUnderOneReferenceReversesItsOwnCharge)
{
    const QString billed = QStringLiteral("SELECT CAST(ISNULL(SUM(Amount), 0) AS int) FROM BILLING..tbBillDailyBill "
                                          "WHERE IDNum = '261116' AND RevenueID = 'LB'");
    const int before = scalar(billed);
    orders::saveExamRequests(wardDb(), input(),
                             {orderLine("LB", "CBC", "Complete blood count", "350", "HEMA"),
                              orderLine("LB", "CBC", "Complete blood count", "350", "HEMA")});
    QStringList requests;
    for (db::Recordset rs = wardDb().open(QStringLiteral("SELECT RequestNum FROM STATION..tbNurseCommunicationFile "
                                                         "WHERE IDNum = '261116' AND ItemID = 'CBC' AND ReferenceNum = ? "
                                                         "ORDER BY RequestID"),
                                          {orders::gLabRequestReferenceNo});
         !rs.eof(); rs.moveNext())
        requests << rs.text(0);
    ASSERT_EQ(requests.size(), 2);
    ASSERT_EQ(scalar(billed), before + 700);

    const struct {
        int request;
        int total;
    } cases[] = {{1, before + 350}, {1, before + 350}, {0, before}};
    for (const auto &c : cases) {
        SCOPED_TRACE(requests[c.request].toStdString());
        wardDb().callProcedure(QStringLiteral("STATION..sp_Nurse_Revoke_Request"),
                               {requests[c.request], QStringLiteral("CNURSE"), QStringLiteral("ordered twice")});
        EXPECT_EQ(scalar(billed), c.total);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE Refnum = ? AND Amount = -350 "
                                    "AND Quantity = -1"),
                     {orders::gLabRequestReferenceNo}),
              2);
}

TEST_F(OrderSaveTest, AFailureAnywhereRollsTheWholeOrderBack)
{
    struct Case {
        const char *what;
        std::function<bool(const QString &, int)> failOn;
        QList<orders::OrderRow> rows;
        const char *error;
    };
    const QList<Case> cases = {
        {"second line's log book",
         [](const QString &n, int nth) { return n == "STATION..Nurse_AppendNurseLogBook" && nth == 2; },
         {orderLine("LB", "CBC", "Cbc", "350", "HEMA"), orderLine("XR", "XR001", "Chest pa")}, "Deadlock victim"},
        {"the charging after the lines",
         [](const QString &n, int) { return n == "STATION..sp_Nurse_Save_XRCharging"; },
         {orderLine("XR", "XR001", "Chest pa")}, "Deadlock victim"},
        {"a line another desktop ordered meanwhile", {},
         {orderLine("XR", "XR001", "Chest pa"), orderLine("LB", "FBS", "Fasting blood sugar", "180", "CHEM")},
         "The same exam had been requested at...12/13/2026 4:00:00 AM   and it is pending."},
    };
    // The words of a pending exam, as the order entry's reset leaves them.
    gMsgSameExamRequested = QStringLiteral("The same exam had been requested at...");
    gMsgExamPending = QStringLiteral("   and it is pending.");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingConnection rec(wardDb());
        rec.failOn = c.failOn;
        const int before = pending();
        const QString billed = QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = '261116'");
        const int billedBefore = scalar(billed);  // the seeded bill of the ward's earlier slip
        try {
            orders::saveExamRequests(rec, input(), c.rows);
            ADD_FAILURE() << "saved";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().startsWith(QLatin1String(c.error))) << e.description().toStdString();
        } catch (const rules::SaveRefused &e) {
            EXPECT_EQ(e.refusal().text, QLatin1String(c.error));
        }
        EXPECT_FALSE(wardDb().inTransaction());
        EXPECT_EQ(pending(), before);
        EXPECT_EQ(scalar(billed), billedBefore);
    }
}

// An order holding a line entered for another admission is refused whole
// before anything is written; a line of the save's own admission passes.
TEST_F(OrderSaveTest, ALineOfAnotherAdmissionRefusesTheWholeOrder)
{
    orders::OrderRow own = orderLine("XR", "XR001", "Chest pa");
    own.admissionId = QStringLiteral("261116");
    orders::OrderRow foreign = orderLine("LB", "CHOL", "Cholesterol", "170", "CHEM");
    foreign.admissionId = QStringLiteral("261102");
    const QString billed = QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = '261116'");
    const int before = pending(), billedBefore = scalar(billed);
    EXPECT_THROW(orders::saveExamRequests(wardDb(), input(), {own, foreign}), orders::OrderOfAnotherAdmission);
    EXPECT_FALSE(wardDb().inTransaction());
    EXPECT_EQ(pending(), before);
    EXPECT_EQ(scalar(billed), billedBefore);

    orders::saveExamRequests(wardDb(), input(), {own});
    EXPECT_EQ(pending(), before + 1);
}

TEST_F(OrderSaveTest, OnlyLinesOrderedUnderTheStatBypassGetTheBypassNote)
{
    RecordingConnection rec(wardDb());
    orders::OrderRow bypassed = orderLine("CT", "CT01", "Ct head", "5500.50");
    bypassed.bypassSupervisor = QStringLiteral("CNURSE");
    bypassed.bypassRemarks = QStringLiteral("Allowed ");
    // A supervisor left over from an earlier bypass reaches nothing.
    gSupervisorId = QStringLiteral("CNURSE");
    orders::saveExamRequests(rec, input(), {orderLine("XR", "XR001", "Chest pa"), bypassed});
    const auto notes = rec.of("Station..sp_Nurse_Append_tbBillAdjustInfo");
    ASSERT_EQ(notes.size(), 1);
    const db::Params &a = notes[0].args;
    ASSERT_EQ(a.size(), 8);
    EXPECT_EQ(a[2].text(), "CT01");
    EXPECT_EQ(a[3].kind(), db::Param::Kind::Decimal);
    EXPECT_EQ(a[3].decimal(), *db::Decimal::parse("5500.5"));
    EXPECT_EQ(a[5].integer(), 1);
    EXPECT_FALSE(a[6].text().isEmpty());
    EXPECT_EQ(a[7].text(), "Allowed Note: By pass Cash Basis Condition For STAT Request.");
    EXPECT_EQ(text(QStringLiteral("SELECT Remarks FROM BILLING..tbBillAdjustInfo WHERE IDNum = '261116' AND ItemID = 'CT01'")),
              "Allowed Note: By pass Cash Basis Condition For STAT Request.");
}

TEST_F(OrderSaveTest, TwoDesktopsDrawDistinctRequestNumbersAndKeepTheirFormsApart)
{
    auto other = database().openAnother();
    const orders::OrderSaveResult here = orders::saveExamRequests(wardDb(), input(), {orderLine("LB", "CBC", "Cbc", "350", "HEMA")});
    orders::OrderSaveInput there = input();
    there.admissionId = QStringLiteral("261101");
    there.hospitalNumber = QStringLiteral("104211");
    const orders::OrderSaveResult second =
        orders::saveExamRequests(*other, there, {orderLine("LB", "CHOL", "Cholesterol", "200", "CHEM")});
    ASSERT_EQ(here.requestNumbers.size(), 1);
    ASSERT_EQ(second.requestNumbers.size(), 1);
    EXPECT_NE(here.requestNumbers[0], second.requestNumbers[0]);
}

TEST_F(OrderSaveTest, HostileTextsAreStoredLiterally)
{
    const QStringList texts = {QStringLiteral("O'Brien's'; DROP TABLE x; --"), QStringLiteral("100% _sure_"),
                               QStringLiteral("résumé – ñandú")};
    QList<orders::OrderRow> rows;
    const char *codes[] = {"XR001", "XR002", "5001"};
    for (int i = 0; i < texts.size(); ++i) {
        orders::OrderRow r = orderLine("XR", codes[i], "x");
        r.remarks = texts[i];
        r.reason = texts[i];
        rows << r;
    }
    orders::OrderSaveInput in = input();
    in.doctorName = texts[0];
    orders::saveExamRequests(wardDb(), in, rows);
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(text(QStringLiteral("SELECT Remarks FROM STATION..tbNurseCommunicationFile WHERE IDNum = '261116' AND "
                                      "ItemID = ? AND ISNULL(RecordStatus, '') = ''"),
                       {QString::fromLatin1(codes[i])}),
                  texts[i]);
        EXPECT_EQ(text(QStringLiteral("SELECT Reason FROM STATION..tbNurseCommunicationFile WHERE IDNum = '261116' AND "
                                      "ItemID = ? AND ISNULL(RecordStatus, '') = ''"),
                       {QString::fromLatin1(codes[i])}),
                  texts[i]);
    }
}

TEST_F(OrderSaveTest, TheLaboratoryFormMarksStatWhenAnyRequestIsStatAndTakesTheLastSection)
{
    orders::OrderRow cbc = orderLine("LB", "CBC", "Cbc", "350", "HEMA");
    orders::OrderRow k = orderLine("LB", "K", "Potassium", "250", "CHEM");
    cbc.stat = QStringLiteral("Y");
    orders::saveExamRequests(wardDb(), input(), {cbc, k});
    orders::LabFormPatient p;
    p.hospitalNumber = QStringLiteral("104226");
    p.admissionId = QStringLiteral("261116");
    p.accountNumber = QStringLiteral(" 104226 ");
    const auto marking = orders::prepareLabRequestForm(wardDb(), p, QStringLiteral("SNURSE"), QStringLiteral("D005"),
                                                       input().serverNow, orders::gLabRequestReferenceNo);
    ASSERT_TRUE(marking.has_value());
    EXPECT_EQ(marking->stat, "Y");
    EXPECT_EQ(marking->section, "CHEM");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LABORATORY..tbLabRequestForm WHERE UserID = 'SNURSE' AND "
                                    "AccountNum = '104226'")),
              2);

    // Another desktop's form of the same user is neither cleared nor mixed in.
    wardDb().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabRequestForm (Origin, ExamID, UserID, HostName) VALUES "
                                    "('NS', 'FBS', 'SNURSE', 'OTHER-DESK')"));
    orders::prepareLabRequestForm(wardDb(), p, QStringLiteral("SNURSE"), QStringLiteral("D005"), input().serverNow,
                                  orders::gLabRequestReferenceNo);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM LABORATORY..tbLabRequestForm WHERE HostName = 'OTHER-DESK'")), 1);

    const QVariantList values = orders::labRequestFormParameters(p, QStringLiteral("LR-1"), QStringLiteral(" Y "),
                                                                 QStringLiteral("1"), QStringLiteral("2"),
                                                                 QStringLiteral("Ocampo"), QStringLiteral("SNURSE"),
                                                                 QStringLiteral("CHEM"));
    ASSERT_EQ(values.size(), 18);
    EXPECT_EQ(values[9].toString(), "LR-1");
    EXPECT_EQ(values[10].toString(), "");
    EXPECT_EQ(values[11].toString(), "STAT");
    EXPECT_EQ(values[12].toString(), "Transplant");
    EXPECT_EQ(values[13].toString(), "Post-Dialysis");
    EXPECT_EQ(values[15].toString(), "In-Patient");
    EXPECT_EQ(values[17].toString(), "CHEM");
    // An unknown code keeps the previous text.
    EXPECT_EQ(orders::labRequestFormParameters(p, {}, "N", "7", "9", {}, {}, {})[12].toString(), "Transplant");
    EXPECT_EQ(orders::labRequestFormParameters(p, {}, "N", "7", "9", {}, {}, {})[11].toString(), "ROUTINE");
}

// The log book as the pharmacy and central-supply request save calls it:
// 23 values; the lines of one save (one transaction) share one transaction
// key, a later save gets its own; a request is never written as processed.
TEST_F(OrderSaveTest, TheLogBookTakesTwentyThreeValuesAndKeysTheLinesOfOneSave)
{
    auto line23 = [](const char *revenue, const char *item, const char *when) {
        return db::Params{"104226", "261116", "I", QString::fromLatin1(item), "24.5", "2", "", " ",
                          QString::fromLatin1(when), QString::fromLatin1(revenue), "D005", " ", "SNURSE", "", "PARACETAMOL", "NWX", "Y", "G", "0", "0", "0",
                          0, "Ocampo, Lourdes"};
    };
    const QList<QList<db::Params>> saves = {{line23("PH", "PH-1", "12/14/2026 08:00:00 AM"),
                                             line23("CS", "CS-1", "12/14/2026 08:00:00 AM")},
                                            {line23("PH", "PH-2", "12/14/2026 09:30:00 AM")}};
    for (const QList<db::Params> &save : saves) {
        db::Transaction tx(wardDb(), db::Hold::ownRecordOnly());
        for (const db::Params &args : save)
            wardDb().callProcedure("STATION..Nurse_AppendNurseLogBook", args);
        tx.commit();
    }
    auto key = [this](const char *item) {
        return text("SELECT TransactionKey FROM STATION..tbNurseCommunicationFile WHERE ItemID = ?", {QString::fromLatin1(item)});
    };
    EXPECT_FALSE(key("PH-1").isEmpty());
    EXPECT_EQ(key("PH-1"), key("CS-1"));
    EXPECT_NE(key("PH-1"), key("PH-2"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE ItemID IN ('PH-1', 'CS-1', 'PH-2') "
                     "AND RecordStatus IS NULL AND Amount = 24.5 AND Quantity = 2"),
              3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE ItemID IN ('PH-1', 'CS-1', 'PH-2')"), 0);
}

// The names a statement reads a table by: the table's own and its aliases.
QStringList namesOf(const QString &statement, const QString &table)
{
    static const QStringList keywords = {"WHERE", "SET", "INNER", "LEFT", "CROSS", "JOIN", "ON", "ORDER", "GROUP",
                                         "VALUES", "SELECT", "UNION", "LIMIT"};
    QStringList names{table};
    const QRegularExpression alias(QRegularExpression::escape(table) + QStringLiteral(R"("?\s+(?:AS\s+)?([A-Za-z_][A-Za-z0-9_]*))"),
                                   QRegularExpression::CaseInsensitiveOption);
    for (auto it = alias.globalMatch(statement); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!keywords.contains(name.toUpper()))
            names << name;
    }
    return names;
}

// At hospital size the request file holds millions of lines, and the
// planner's statistics (the benchmarks' ANALYZE) can steer a search that has
// no index of its own into skipping through every admission's requests:
// more than half a second for each laboratory line. At a tenth of that size
// the laboratory's charging, which reads the admission's staged lines and
// their requests, read every request of the hospital into a Bloom filter at
// each save while the staged lines had no index by admission: the planner
// takes a table it has no statistics of (the generator analyzes the staging
// table empty) for a million rows, and a filter over the smaller request
// file for worth its reading. Every statement the exam save runs reaches
// the request file, and the staged lines where it reads an admission's,
// through an index that its own conditions name, whatever the statistics
// say.
TEST_F(OrderSaveTest, TheSavesStatementsSeekTheRequestFileAtEveryHospitalSize)
{
    auto &conn = dynamic_cast<db::DemoConnection &>(wardDb());
    const QString requests = QStringLiteral("STATION__tbNurseCommunicationFile");
    const QString staged = QStringLiteral("STATION__tbNurse_StatRequest");
    // The staged lines as the generator leaves them (empty when it analyzes
    // the file: the planner knows nothing of them), or analyzed on a ward's
    // file that 300 nurses saved on, each nurse's last save's four lines
    // kept.
    const struct {
        const char *hospital;
        int requests;
        int perNurse;  // requests of one nurse
        int nurses;    // whose staged lines were analyzed; 0: never analyzed
    } sizes[] = {
        {"hospital size, the staged lines as the generator leaves them", 2500000, 8000, 0},
        {"a tenth of it, the staged lines as the generator leaves them", 200000, 640, 0},
        {"hospital size, the staged lines of 300 nurses analyzed", 2500000, 8000, 300},
        {"a tenth of it, the staged lines of 300 nurses analyzed", 200000, 640, 300},
    };
    const auto catalog = hospitaldb::catalog();
    for (const auto &size : sizes) {
        SCOPED_TRACE(size.hospital);
        conn.runNative(QStringLiteral("DELETE FROM STATION__tbNurse_StatRequest"));
        for (int i = 0; i < size.nurses * 4; ++i)
            conn.runNative(QStringLiteral("INSERT INTO STATION__tbNurse_StatRequest (UserID, ExamID, IDNum, RequestNum, "
                                          "ReferenceNum) VALUES (?, ?, ?, ?, ?)"),
                           {QStringLiteral("N%1").arg(i / 4), QStringLiteral("EX%1").arg(i % 4),
                            QString::number(9000001 + i / 4), QStringLiteral("R%1").arg(i),
                            QStringLiteral("LR-%1").arg(i / 4)});
        conn.runNative(QStringLiteral("ANALYZE"));
        conn.runNative(QStringLiteral("DELETE FROM sqlite_stat1 WHERE tbl = ?"), {requests});
        if (size.nurses == 0)
            conn.runNative(QStringLiteral("DELETE FROM sqlite_stat1 WHERE tbl = ?"), {staged});
        // The request file's statistics: about 50 requests an admission, the
        // nurse's own by the thousand.
        const struct {
            const char *index;
            QString stat;
        } stats[] = {{"ix_idnum_item", QStringLiteral("%1 50 1 1").arg(size.requests)},
                     {"ix_requestnum", QStringLiteral("%1 1").arg(size.requests)},
                     {"ix_requestby_date", QStringLiteral("%1 %2 2 1 1").arg(size.requests).arg(size.perNurse)}};
        for (const auto &st : stats)
            conn.runNative(QStringLiteral("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?, ?, ?)"),
                           {requests, requests + QStringLiteral("__") + QLatin1String(st.index), st.stat});
        conn.runNative(QStringLiteral("ANALYZE sqlite_schema"));

        for (const char *name : {"STATION..Nurse_CheckExamStatus", "STATION..sp_Nurse_SaveStatRequest",
                                 "STATION..sp_Nurse_Get_RequestNum_ReferenceNum", "LABORATORY..Lab_NurseCharging2",
                                 "STATION..sp_Nurse__GetLabStatRequest_RequestNumber", "STATION..sp_Nurse_Save_XRCharging",
                                 "STATION..sp_Nurse_Save_USCharging", "STATION..sp_Nurse_Save_CTCharging",
                                 "STATION..sp_Nurse_Save_HSCharging"}) {
            SCOPED_TRACE(name);
            const db::EmulatedProcedure *proc = catalog->find(QLatin1String(name));
            ASSERT_NE(proc, nullptr);
            QHash<QString, QVariant> unbound;
            for (const db::ProcedureParameter &p : proc->parameters)
                unbound.insert(p.name.toLower(), QVariant());
            for (const QString &statement : proc->body().split(u';', Qt::SkipEmptyParts)) {
                if (statement.trimmed().isEmpty())
                    continue;
                // Every read of the staged lines in these procedures is of
                // one admission's (the staging itself only inserts).
                const QStringList sought = namesOf(statement, requests) + namesOf(statement, staged);
                db::Recordset plan = conn.runNative(QStringLiteral("EXPLAIN QUERY PLAN ") + statement, {}, &unbound);
                for (plan.moveFirst(); !plan.eof(); plan.moveNext()) {
                    // A step that reads a table: SCAN, SEARCH, or a Bloom
                    // filter, which is filled by reading the whole table.
                    const QString step = plan.text(QStringLiteral("detail"));
                    const QString read = step.startsWith(QLatin1String("BLOOM FILTER ON ")) ? step.section(u' ', 3, 3)
                                         : step.startsWith(QLatin1String("SCAN ")) || step.startsWith(QLatin1String("SEARCH "))
                                             ? step.section(u' ', 1, 1)
                                             : QString();
                    if (read.isEmpty() || !sought.contains(read, Qt::CaseInsensitive))
                        continue;
                    EXPECT_TRUE(step.startsWith(QLatin1String("SEARCH")) && !step.contains(QLatin1String("ANY("))
                                && !step.contains(QLatin1String("AUTOMATIC")))
                        << step.toStdString() << "\n in " << statement.trimmed().toStdString();
                }
            }
        }
    }
}

// A ward's demo file made before the staged lines had their index by
// admission keeps its rows and is never made again: its next opening adds
// the index as a new file makes it, and an opening of a file that lacks
// nothing changes nothing in it.
TEST_F(OrderSaveTest, AnEarlierDemoFileGetsTheStagedLinesIndexAtItsNextOpening)
{
    const QString index = QStringLiteral("STATION__tbNurse_StatRequest__ix_admission");
    const auto definition = [&index](db::DemoConnection &c) {
        const db::Recordset rs =
            c.runNative(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"), {index});
        return rs.eof() ? std::string() : rs.text(0).toStdString();
    };
    const auto rows = [](db::DemoConnection &c) {
        return c.runNative(QStringLiteral("SELECT (SELECT COUNT(*) FROM STATION__tbNurse_StatRequest) || '/' || "
                                          "(SELECT COUNT(*) FROM STATION__tbNurseCommunicationFile) || '/' || "
                                          "(SELECT COUNT(*) FROM BILLING__tbBillDailyBill) || '/' || "
                                          "(SELECT COUNT(*) FROM PATIENT_DATA__tbPatient)"))
            .text(0)
            .toStdString();
    };
    const auto schemaVersion = [](db::DemoConnection &c) {
        return c.runNative(QStringLiteral("PRAGMA schema_version")).value(0).toLongLong();
    };
    const std::string asMade = definition(conn());
    ASSERT_FALSE(asMade.empty());
    // The ward's work in the file: a saved laboratory line, staged and charged.
    orders::saveExamRequests(wardDb(), input(), {orderLine("LB", "CBC", "Complete blood count", "350", "HEMA")});
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurse_StatRequest WHERE IDNum = '261116'")), 1);
    const std::string held = rows(conn());
    // Made before the index, and before files kept their schema's mark.
    conn().runNative(QStringLiteral("DROP INDEX ") + index);
    conn().runNative(QStringLiteral("PRAGMA user_version = 0"));
    ASSERT_TRUE(definition(conn()).empty());

    auto reopened = database().openAnother();
    EXPECT_EQ(definition(*reopened), asMade);
    EXPECT_EQ(rows(*reopened), held);
    EXPECT_EQ(definition(conn()), asMade);

    const qint64 version = schemaVersion(*reopened);
    auto again = database().openAnother();
    EXPECT_EQ(schemaVersion(*again), version);
    EXPECT_EQ(rows(*again), held);
}
