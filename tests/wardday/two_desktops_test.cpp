/*
 * Pits a save on this desktop's connection against one on a second connection to the same demo
 * data, and checks that it decides on what the other wrote. Preparing helpers post a slip, open an
 * order or insert a row, and leave its keys in members that the later saves and checks read, so
 * they must run first. The save helpers take the connection to write on and answer with a string,
 * empty when the save was written, which lets one table run very different saves alike. The first
 * test lands the other save just before a lock is taken, the second tries saves against a held
 * admission, and the third runs only reads against one.
 */
#include "WardFixture.h"
#include "support/ChargeLedger.h"

#include "assessments/AssessmentCore.h"
#include "charges/ChargeLines.h"
#include "charges/ChargePosting.h"
#include "charges/ChargeRevocation.h"
#include "charges/IssueLeft.h"
#include "chart/Confinement.h"
#include "discharge/caserate/CaseRateOrder.h"
#include "discharge/caserate/CaseRateStore.h"
#include "discharge/order/DischargeNotice.h"
#include "orders/OrderSave.h"
#include "platform/text/OldForms.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/EntryGrid.h"
#include "returns/ReturnPosting.h"
#include "returns/frmReturn.h"
#include "rules/frmCodeSearchList.h"
#include "shell/Reports.h"
#include "shell/report/ReportEngine.h"
#include "supplies/AdministeredMeds.h"
#include "supplies/frmAdministeredMeds.h"

#include <QLabel>
#include <functional>

using testsupport::WardTest;

namespace {

// Two desktops on one demo file. This desktop's save has a second desktop's
// whole save land at the latest moment before it takes its first lock: a
// save that decides from what it reads holds the admission from the start
// of its transaction, so that the other desktop's save comes before its
// reads and it decides on what that save wrote; a save that held nothing
// would have read before the other desktop wrote and decided on what was no
// longer so.
class TwoDesktops : public WardTest {
protected:
    // The hospital number 104220, the room 310 and the patient name are written out beside this
    // admission in medicineContext(), postedLine() and giveBack(). A change here has to be carried
    // to all of them, or the saves would mix two patients.
    static constexpr const char *kMedicinePatient = "261110";
    // The expected answers are worked out from 6 and partly written as plain numbers: a return of
    // 4 leaves 2, which is where the text "<=2" in the table comes from. Another quantity here
    // means working those cases out again.
    static constexpr int kIssued = 6;

    void SetUp() override
    {
        // The base fixture comes up first, since the second connection is opened from its
        // database.
        WardTest::SetUp();
        gValidatedUserId = QStringLiteral("SNURSE");
        m_other = database().openAnother();
    }
    void TearDown() override
    {
        // The second connection is closed before the base fixture takes its own things down, so
        // that none is left open on the demo data by then.
        m_other.reset();
        WardTest::TearDown();
    }

    // One fixed time serves the posting, the doses, the returns and the exam request. The refusal
    // expected for the doubled exam spells it out as 12/14/2026 10:00:00 AM, so the two must
    // change together.
    static QDateTime morning() { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); }

    // Reads on this desktop's connection, whichever desktop saved. No row gives a default Decimal;
    // a SUM that matched nothing still gives one row, so its null goes through valueToDecimal
    // instead.
    db::Decimal number(const QString &sql, const db::Params &params)
    {
        const db::Recordset rs = wardDb().open(sql, params);
        return rs.eof() ? db::Decimal() : db::Recordset::valueToDecimal(rs.value(0));
    }

    // Posting and revocation both take their patient and department from here, so a revocation is
    // made in the same context as the charge it takes back.
    charges::ChargeContext medicineContext() const
    {
        charges::ChargeContext ctx;
        ctx.header.txtId = QString::fromLatin1(kMedicinePatient);
        ctx.header.txtPno = QStringLiteral("104220");
        ctx.header.txtRoom = QStringLiteral("310");
        ctx.header.txtPatient = QStringLiteral("PATIENT 261110");
        ctx.deptCode = QStringLiteral("NWX");
        return ctx;
    }

    // Post Charges: one line posted on a slip of its own; the slip.
    QString post(const QStringList &cells, const char *dosage)
    {
        ui::MemoryTable table(charges::kChargeColumns, 1);
        table.appendRow();
        // The line goes into the row just appended, found by lastRow() because the table already
        // began with one row. The second appendRow() below leaves an empty row after it.
        const int r = table.lastRow();
        table.setCell(r, charges::colNumber, QString::number(r));
        table.setRow(r, cells);
        // The base price is the unit price from the fifth cell, 12.5 for the capsule and 225 for
        // the service. QStringList::value() would give an empty text for a shorter list instead of
        // failing.
        table.setCell(r, charges::colBasePrice, cells.value(4));
        table.setCell(r, charges::colDosage, QLatin1String(dosage));
        table.appendRow();
        charges::PostingValues values;
        values.userId = QStringLiteral("SNURSE");
        values.stationCode = gStationCode;
        const charges::ChargeContext ctx = medicineContext();
        charges::ChargePosting posting(table, ctx);
        return posting.post(wardDb(), morning(), values).slipNumber;
    }
    void issueMedicine()
    {
        // Six capsules at 12.5 make the amount 75, worked out from kIssued so that quantity and
        // amount stay in step.
        m_slip = post({"PH", "AMOX500", "AMOXICILLIN 500MG CAPSULE", QString::number(kIssued), "12.5",
                       QString::number(kIssued * 12.5), "PHMAIN", ""},
                      "TID");
        // The item and the slip must both be set before medicineLine() is called, as it finds its
        // row by the two together. The assertion below leaves only this method when no slip came
        // back; the caller has to look for the fatal failure itself.
        m_item = QStringLiteral("AMOX500");
        ASSERT_FALSE(m_slip.isEmpty());
        m_medicineLine = medicineLine();
    }
    void issueService()
    {
        // One service at 225. No medicine line is read for it, so dose() and keep() do not fit
        // this slip, and its result is judged by billedOfSlip() instead of usedOfSlip().
        m_slip = post({"NWX", "NWX-NEB", "NEBULIZATION", "1", "225", "225", "", ""}, "");
        m_item = QStringLiteral("NWX-NEB");
        ASSERT_FALSE(m_slip.isEmpty());
    }

    // The posted list's line of the slip, as Post Charges and Receivable
    // Update list it.
    charges::PostedCharge postedLine(db::Connection &c)
    {
        // The list is read on the connection passed in, so each desktop works from the line it
        // sees itself.
        const auto line = testsupport::ledger::postedLine(c, QStringLiteral("104220"), QString::fromLatin1(kMedicinePatient),
                                                          QStringLiteral("NWX"), m_item, m_slip);
        // A method that returns a value cannot use ASSERT, so a missing line is recorded as a
        // failure and an empty charge is handed back to let the caller go on.
        if (!line)
            ADD_FAILURE() << "not listed: " << m_slip.toStdString();
        return line.value_or(charges::PostedCharge{});
    }

    // The saves, each on the desktop's connection; the answer is empty when
    // the save wrote, else the refusal the window shows.
    QString revoke(db::Connection &c, bool receivableUpdate = false)
    {
        // Left at their defaults, the terms are those of the plain revocation; Receivable Update's
        // differ by the time charged and by not closing a tank.
        charges::RevocationTerms terms;
        if (receivableUpdate) {
            terms.chargedAt = morning();
            terms.closesTank = false;
        }
        try {
            // postedLine(c) is an argument, so the line is listed before the save begins. In the
            // table test it therefore still shows the charge as it was before the other desktop
            // wrote, and the right answer can only come from what the save reads under its hold.
            return charges::writeRevocationShare(c, medicineContext(), postedLine(c), morning(), QStringLiteral("AR"),
                                                 terms);
        } catch (const db::DbError &e) {
            // A refused hold arrives here as well as an error of the save, so its text comes back
            // as the answer and can be compared like any other refusal.
            return e.description();
        }
    }
    QString giveBack(db::Connection &c, int quantity, bool request = false)
    {
        returns::ReturnContext ctx;
        ctx.admissionId = QString::fromLatin1(kMedicinePatient);
        ctx.hospitalNumber = QStringLiteral("104220");
        ctx.patientName = QStringLiteral("PATIENT 261110");
        ctx.room = QStringLiteral("310");
        // The line claims the full 6 as issued even when the other desktop has already used some,
        // like a window filled earlier. The refusal has to come from the stored figures, not from
        // this line. The amount follows the quantity: 4 capsules at 12.5 make 50.
        returns::ReturnLine line{m_slip, m_item, QStringLiteral("AMOXICILLIN 500MG CAPSULE"), db::Decimal(kIssued),
                                 db::Decimal(quantity), db::Decimal(quantity) * *db::Decimal::parse("12.5")};
        returns::ReturnSigning who;
        who.userId = QStringLiteral("SNURSE");
        who.supervisorId = QStringLiteral("CNURSE");
        who.reason = QStringLiteral("RETURNED UNUSED");
        // Set, this only asks the pharmacy to take the capsules back. usedOfSlip() counts such an
        // open request in a sum of its own, apart from the stock card.
        who.sendOnly = request;
        try {
            returns::postReturns(c, ctx, {line}, who, morning());
            return {};
        } catch (const db::DbError &e) {
            return e.description();
        }
    }
    // The slip's line of Entry for Administered Medicines, as the window
    // lists it: its request number and sequence.
    std::pair<QString, db::Decimal> medicineLine()
    {
        // The insert procedure runs before the list is read, so that a slip posted a moment ago
        // has its medicine line to be found.
        wardDb().callProcedure(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"),
                               {QString::fromLatin1(kMedicinePatient)});
        const db::Recordset rs = wardDb().callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatientMedicines"),
                                                        {QString::fromLatin1(kMedicinePatient)});
        // Both item and slip must match, because the patient may have the same medicine on another
        // slip. The columns are taken by position: 0 the item, 10 the slip, 5 the request number
        // and 9 the sequence.
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.at(r, 0).toString().trimmed() == m_item && rs.at(r, 10).toString().trimmed() == m_slip)
                return {rs.at(r, 5).toString().trimmed(), db::Recordset::valueToDecimal(rs.at(r, 9))};
        ADD_FAILURE() << "no medicine line for " << m_slip.toStdString();
        return {};
    }
    QString dose(db::Connection &c, int quantity)
    {
        supplies::Administration a;
        a.admissionId = QString::fromLatin1(kMedicinePatient);
        a.itemCode = m_item;
        // A dose is tied to its line by the request number, the first half of the pair; keep()
        // uses the sequence, the second half.
        a.lineRequestNum = a.transRequestNum = m_medicineLine.first;
        a.quantity = db::Decimal(quantity);
        a.administeredAt = morning();
        a.userId = QStringLiteral("SNURSE");
        try {
            supplies::saveAdministration(c, a, std::nullopt);
            // Only the refusal for quantity becomes the window's text. A DbError passes on to the
            // caller, where the table test marks it as failed, so a broken save is not mistaken
            // for a refused one.
            return {};
        } catch (const supplies::MoreThanLeft &) {
            return QStringLiteral("You have entered an invalid quantity.");
        }
    }
    QString keep(db::Connection &c, int quantity)
    {
        try {
            supplies::saveUnusedQuantity(c, QString::fromLatin1(kMedicinePatient), m_item, m_medicineLine.second, m_slip,
                                         db::Decimal(quantity));
            return {};
        } catch (const supplies::MoreThanLeft &refused) {
            // The limit shown is the one the save found, carried by the exception. With 4 of the 6
            // returned by the other desktop, left() is 2 and the text ends in "<=2".
            return QStringLiteral("Invalid quantity entered! It should be <=") + text::plainNumber(refused.left());
        }
    }

    // What the ward has done with the slip's capsules: revoked, returned,
    // asked back of the pharmacy, given, kept unused or going home.
    db::Decimal usedOfSlip()
    {
        const db::Params slip{QString::fromLatin1(kMedicinePatient), m_slip};
        // Stock card rows that bring capsules back are negative, hence the minus sign. A return of
        // 4 followed by a revocation of the other 2 sums to -6 and counts as 6; a request for 4
        // with a revocation of 2 counts 2 here and 4 in the next sum.
        return -number(QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbInvStockcard WHERE IDNum = ? "
                                      "AND Refnum = ? AND Quantity < 0"),
                       slip)
               + number(QStringLiteral("SELECT SUM(CR.QtyReturned) FROM INVENTORY..TBPHARMACOMMUNICATION CR "
                                       "WHERE CR.IDNum = ? AND CR.ChargeSlip = ? AND ")
                            + charges::openReturnRequestCondition(),
                        slip)
               + number(QStringLiteral("SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A "
                                       "INNER JOIN STATION..tbNursePatientMedicines M ON M.IDNum = A.IDNum "
                                       "AND M.ItemID = A.ItemID AND M.RequestNum = A.RequestNum "
                                       "WHERE M.IDNum = ? AND M.RefNum = ?"),
                        slip)
               + number(QStringLiteral("SELECT SUM(QuantityRec) FROM INVENTORY..tbInvStockcard WHERE IDNum = ? "
                                       "AND Refnum = ? AND Quantity > 0"),
                        slip);
    }
    // The bill of the slip's service: what is still charged.
    db::Decimal billedOfSlip()
    {
        // Charged once at 225, the slip must come to 0 after one revocation; a second reversal
        // would carry the sum below it.
        return number(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND Refnum = ? "
                                     "AND ItemID = ?"),
                      {QString::fromLatin1(kMedicinePatient), m_slip, m_item});
    }

    // The discharge order (and the case-rate order) as a window opened it.
    void openNotice(const char *admission)
    {
        m_admission = QLatin1String(admission);
        // What is read here is the state that later sends and revocations are checked against.
        // Both desktops use this one record, as if both windows had been opened before either
        // saved, so whichever writes second must find the order changed.
        m_atOpening = discharge::DischargeNotice::check(wardDb(), m_admission);
    }
    static QString outcome(discharge::WriteOutcome o)
    {
        // Every outcome but Written gives the same text, so the cases tell only a written order
        // from one that was not.
        return o == discharge::WriteOutcome::Written ? QString() : QStringLiteral("(the order changed)");
    }
    QString sendNotice(db::Connection &c, const QString &diagnosis)
    {
        discharge::NoticeValues v;
        v.admissionId = m_admission;
        v.user = QStringLiteral("SNURSE");
        v.noticeDate = c.serverNow();
        v.orderedDate = morning();
        v.billUpTo = morning();
        v.operationDate = morning();
        // The diagnosis marks whose order stands: after two sends, noticeNow() must still give
        // THEIRS.
        v.finalDiagnosis = diagnosis;
        v.status = QStringLiteral("F");
        v.patientName = QStringLiteral("PATIENT");
        v.patientType = QStringLiteral("I");
        return outcome(discharge::DischargeNotice::sendIfUnchanged(c, m_atOpening, v));
    }
    QString revokeNotice(db::Connection &c)
    {
        return outcome(
            discharge::DischargeNotice::revokeIfUnchanged(c, m_atOpening, m_admission, QStringLiteral("CNURSE"), "WRONG"));
    }
    QString sendCaseRate(db::Connection &c, const QString &diagnosis)
    {
        discharge::CaseRateOrderValue o;
        o.admissionId = m_admission;
        o.patientName = QStringLiteral("PATIENT");
        o.typedDiagnosis = diagnosis;
        o.typedFees = QStringLiteral("NONE");
        o.ordered = morning();
        o.billUpTo = morning().date();
        o.operation = morning();
        // The case-rate order is checked against the same opening record as the plain discharge
        // order. Its clock is passed as a function, so the time is asked of the connection that
        // saves.
        return outcome(discharge::saveOrder(c, m_atOpening, o, true, QStringLiteral("SNURSE"),
                                            [&c] { return c.serverNow(); }, false));
    }
    QString revokeCaseRate(db::Connection &c)
    {
        return outcome(discharge::revokeOrder(c, m_atOpening, m_admission, false, false, QStringLiteral("CNURSE"),
                                              QStringLiteral("WRONG")));
    }
    QStringList noticeNow()
    {
        // Reads the order afresh and leaves m_atOpening alone, so a check does not alter what a
        // later save is compared with.
        const discharge::NoticeRecord n = discharge::DischargeNotice::check(wardDb(), m_admission);
        return {n.letter(), n.finalDiagnosis};
    }

    // Send Requests: one x-ray ordered for the admission (261116).
    QString orderExam(db::Connection &c)
    {
        orders::OrderSaveInput in;
        // This hospital number belongs to admission 261116, so m_admission must be set to that
        // before the call.
        in.hospitalNumber = QStringLiteral("104226");
        in.admissionId = m_admission;
        in.userId = QStringLiteral("SNURSE");
        in.doctorCode = QStringLiteral("D005");
        in.doctorName = QStringLiteral("Ocampo, Lourdes");
        in.stationCode = QStringLiteral("NWX");
        in.transplantId = in.dialysisId = QStringLiteral("0");
        // Both desktops order at the same fixed time, which makes the refusal naming the earlier
        // request predictable to the second.
        in.serverNow = morning();
        orders::OrderRow r;
        r.dept = QStringLiteral("XR");
        r.code = QStringLiteral("XR002");
        r.description = QStringLiteral("CHEST PA AND LATERAL");
        r.quantity = QStringLiteral("1");
        r.amount = QStringLiteral("650");
        r.stat = QStringLiteral("N");
        r.specimen = r.amPickUp = r.portable = QStringLiteral("0");
        // Just the refusal for an exam already requested is turned into an answer; other errors go
        // on to the caller.
        try {
            orders::saveExamRequests(c, in, {r});
            return {};
        } catch (const orders::ExamOrderedMeanwhile &e) {
            return e.description();
        }
    }
    int pendingExams()
    {
        // A null and an empty status both count as pending. One row after two orders shows that
        // the second added nothing.
        return int(number(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = '261116' "
                                         "AND ItemID = 'XR002' AND ISNULL(RecordStatus, '') = ''"),
                          {})
                       .toInteger());
    }

    // The Nurses Activity page: a pending request of 261116 revoked.
    void pendingRequest()
    {
        m_admission = QStringLiteral("261116");
        // The row is inserted without a RecordStatus, which leaves it pending. revokeRequest()
        // names the same request number, so the two must be kept alike.
        wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, "
                                        "ItemID, Description, StationID, RequestDate) VALUES ('LB-9301', '261116', "
                                        "'LB', 'K', 'POTASSIUM', 'NWX', GETDATE())"));
    }
    QString revokeRequest(db::Connection &c, const char *user)
    {
        // A refusal brings back the record that stood in the way, and the answer names who revoked
        // it. The case can so tell that the second desktop saw CNURSE's revocation and not its
        // own.
        const auto refused =
            orders::revokeRequestIfPending(c, m_admission, QStringLiteral("LB-9301"), QLatin1String(user), "DUPLICATE");
        return refused ? QStringLiteral("(revoked by ") + refused->text(QStringLiteral("RevokeBy")).trimmed()
                             + QLatin1Char(')')
                       : QString();
    }

    // An open cash assessment of 261113, revoked from its list.
    void openAssessment()
    {
        m_admission = QStringLiteral("261113");
        wardDb().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, "
                                        "Quantity, Amount, TransDate, UserID) VALUES ('WX-9301', '261113', 'PH', "
                                        "'0012', 1, 10, GETDATE(), 'SNURSE')"));
    }
    QString revokeAssessment(db::Connection &c, const char *user)
    {
        // The state returned is the one the save found: Open means that the revocation was
        // written, the other two are refusals. Given leaves the switch for the cashier's text
        // below.
        switch (assessments::writeAssessmentRevocation(c, m_admission, QStringLiteral("WX-9301"), QLatin1String(user),
                                                       QStringLiteral("DUPLICATE"))) {
        case assessments::AssessState::Open:
            return {};
        case assessments::AssessState::Revoked:
            return QStringLiteral("Can't revoke this Assessment. It is already been REVOKED.");
        case assessments::AssessState::Given:
            break;
        }
        return QStringLiteral("Can't revoke this Assessment. It is already been PROCESSED BY the CASHIER.");
    }
    QString revokedBy()
    {
        // The name left on the row shows whose revocation stands. If the later one had written
        // over it, SNURSE would be read here instead of CNURSE.
        const db::Recordset rs = wardDb().open(
            QStringLiteral("SELECT RevokedBy FROM BILLING..tbCashAssessment WHERE Refnum = 'WX-9301'"));
        return rs.eof() ? QString() : rs.text(0).trimmed();
    }

    std::unique_ptr<db::DemoConnection> m_other;
    // Set by the preparing helpers and read by the saves and checks after them. They keep the
    // values of the last case until another helper sets them.
    QString m_slip, m_item, m_admission;
    std::pair<QString, db::Decimal> m_medicineLine;
    discharge::NoticeRecord m_atOpening;
};

// dose() spells out this same text itself, so a match proves that the quantity was refused, not
// how the window words it.
const QString kInvalidDose = QStringLiteral("You have entered an invalid quantity.");
// This text and the one for a charge already revoked have to match what the called saves answer,
// word for word; nothing in this fixture produces them.
const QString kReturnAbove = QStringLiteral("Quantity returned is greater than quantity issued.");
const QString kChanged = QStringLiteral("(the order changed)");
const QString kRevokedAlready = QStringLiteral("Can't revoke this charge. The Total Amount is already zero.");

// Every save that decides from what it reads, against the other desktop's
// save that changes what it decides from. The other desktop's save is
// written; this desktop's either decides on it (refused with its own
// refusal, or taking only what is left) and nothing is doubled, nothing
// passes what was issued, no order is overwritten unseen.
TEST_F(TwoDesktops, TheOtherDesktopsSaveAtTheLastMomentIsSeen)
{
    using Save = std::function<QString(db::Connection &)>;
    struct Case {
        const char *name;
        std::function<void()> prepare;
        // The other desktop's save stands first in each row of the table. Both have the same type,
        // so swapping them would compile and silently turn the case round.
        Save theirs, mine;
        QString mineAnswer;  // empty: written
        std::function<void()> check;
    };
    // The helpers here return a save that is run much later, so the quantity or flag is captured
    // by value; a reference to the parameter would be dead by then.
    const auto revokeSave = [this](bool receivable) { return [this, receivable](db::Connection &c) { return revoke(c, receivable); }; };
    const auto returnSave = [this](int n, bool request) {
        return [this, n, request](db::Connection &c) { return giveBack(c, n, request); };
    };
    const auto doseSave = [this](int n) { return [this, n](db::Connection &c) { return dose(c, n); }; };
    const auto keepSave = [this](int n) { return [this, n](db::Connection &c) { return keep(c, n); }; };
    const auto medicine = [this] { issueMedicine(); };
    // Equality works both ways: more than 6 means that capsules were used twice, less means that
    // the later save took too little of what was left.
    const auto nothingPastIssued = [this] { EXPECT_EQ(usedOfSlip().toDouble(), kIssued); };
    // After a return of 4, a revocation is still written because it takes the 2 left, and the
    // total is 6. A dose of 4 asks for more than those 2, is refused whole, and the total stays at
    // 4.
    const Case cases[] = {
        {"revoke against revoke", medicine, revokeSave(false), revokeSave(false),
         kRevokedAlready, nothingPastIssued},
        {"a service revoked against its revocation",
         [this] { issueService(); }, revokeSave(false), revokeSave(false),
         kRevokedAlready, [this] { EXPECT_EQ(billedOfSlip().toDouble(), 0); }},
        {"revoke against a return of 4: the 2 left", medicine, returnSave(4, false), revokeSave(false), QString(),
         nothingPastIssued},
        {"revoke against a return request of 4: the 2 left", medicine, returnSave(4, true), revokeSave(false), QString(),
         nothingPastIssued},
        {"Receivable Update's revocation against a return of 4", medicine, returnSave(4, false), revokeSave(true),
         QString(), nothingPastIssued},
        {"Receivable Update's revocation against a revocation", medicine, revokeSave(false), revokeSave(true),
         kRevokedAlready, nothingPastIssued},
        {"a dose of 4 against a return of 4", medicine, returnSave(4, false), doseSave(4), kInvalidDose,
         [this] { EXPECT_EQ(usedOfSlip().toDouble(), 4); }},
        {"a dose against a revocation", medicine, revokeSave(false), doseSave(1), kInvalidDose, nothingPastIssued},
        {"going home 4 against a return of 4", medicine, returnSave(4, false), keepSave(4),
         QStringLiteral("Invalid quantity entered! It should be <=2"), [this] { EXPECT_EQ(usedOfSlip().toDouble(), 4); }},
        {"a return of 4 against a dose of 4", medicine, doseSave(4), returnSave(4, false), kReturnAbove,
         [this] { EXPECT_EQ(usedOfSlip().toDouble(), 4); }},
        {"discharge order sent against a send", [this] { openNotice("261102"); },
         [this](db::Connection &c) { return sendNotice(c, QStringLiteral("THEIRS")); },
         [this](db::Connection &c) { return sendNotice(c, QStringLiteral("MINE")); }, kChanged,
         [this] { EXPECT_EQ(noticeNow(), (QStringList{"F", "THEIRS"})); }},
        {"discharge order sent against its revocation", [this] { openNotice("261108"); },
         [this](db::Connection &c) { return revokeNotice(c); },
         [this](db::Connection &c) { return sendNotice(c, QStringLiteral("MINE")); }, kChanged,
         [this] { EXPECT_EQ(noticeNow().value(0), "R"); }},
        {"case-rate order sent against a send", [this] { openNotice("261101"); },
         [this](db::Connection &c) { return sendCaseRate(c, QStringLiteral("THEIRS")); },
         [this](db::Connection &c) { return sendCaseRate(c, QStringLiteral("MINE")); }, kChanged,
         [this] { EXPECT_EQ(noticeNow(), (QStringList{"F", "THEIRS"})); }},
        {"case-rate order sent against its revocation",
         [this] {
             // The order must exist before it can be revoked, so it is sent once and then opened
             // again. Without the second opening, m_atOpening would still hold the state before
             // that send, and the other desktop's revocation would itself be refused as changed.
             openNotice("261101");
             ASSERT_EQ(sendCaseRate(wardDb(), QStringLiteral("FIRST")), QString());
             openNotice("261101");
         },
         [this](db::Connection &c) { return revokeCaseRate(c); },
         [this](db::Connection &c) { return sendCaseRate(c, QStringLiteral("MINE")); }, kChanged,
         [this] { EXPECT_EQ(noticeNow().value(0), "R"); }},
        {"an exam ordered against the same exam", [this] { m_admission = QStringLiteral("261116"); },
         [this](db::Connection &c) { return orderExam(c); },
         [this](db::Connection &c) { return orderExam(c); },
         QStringLiteral("CHEST PA AND LATERAL (XR002) was requested at 12/14/2026 10:00:00 AM and it is pending."),
         [this] { EXPECT_EQ(pendingExams(), 1); }},
        {"an exam request revoked against its revocation", [this] { pendingRequest(); },
         [this](db::Connection &c) { return revokeRequest(c, "CNURSE"); },
         [this](db::Connection &c) { return revokeRequest(c, "SNURSE"); }, QStringLiteral("(revoked by CNURSE)"),
         [] {}},
        {"an assessment revoked against its revocation", [this] { openAssessment(); },
         [this](db::Connection &c) { return revokeAssessment(c, "CNURSE"); },
         [this](db::Connection &c) { return revokeAssessment(c, "SNURSE"); },
         QStringLiteral("Can't revoke this Assessment. It is already been REVOKED."),
         [this] { EXPECT_EQ(revokedBy(), "CNURSE"); }},
    };
    // A save that fails outright answers its error.
    const auto answer = [](const Save &save, db::Connection &conn) {
        // The other desktop's save runs inside this desktop's, from the hook. An error thrown
        // there would travel up through the outer save and look like its own, so it is turned into
        // text at once.
        try {
            return save(conn);
        } catch (const db::DbError &e) {
            return QStringLiteral("(failed) ") + e.description();
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The medicine cases do not set the admission themselves, and the lock check below
        // compares with it. It is put back before each case because the one before may have
        // changed it.
        m_admission = QString::fromLatin1(kMedicinePatient);
        c.prepare();
        // An assertion that fails in a prepare step leaves only that lambda or helper; without
        // this test the case would run on with no slip or order.
        if (HasFatalFailure())
            return;
        // Both texts stand for something that did not happen. If the save took no lock, the hook
        // would not run and the checks below would fail on them instead of passing unnoticed.
        QString held = QStringLiteral("(no lock taken)");
        QString theirs = QStringLiteral("(not run)");
        // The hook is set only after the preparation, whose own saves would otherwise set it off.
        // The other save runs to its end here, while this desktop's is stopped just short of its
        // lock.
        wardDb().setBeforeLockHook([&](const QString &resource) {
            held = resource;
            theirs = answer(c.theirs, *m_other);
        });
        const QString mine = answer(c.mine, wardDb());
        // The hook refers to variables of this pass of the loop, so it is taken off before they go
        // and before anything else can take a lock.
        wardDb().setBeforeLockHook({});
        EXPECT_EQ(theirs.toStdString(), "");
        EXPECT_EQ(mine.toStdString(), c.mineAnswer.toStdString());
        // The lock was the save's hold on its admission, taken before it
        // read what it decides from.
        EXPECT_EQ(held.toStdString(), db::Hold::admission(m_admission).resource.toStdString());
        // A refused save must end its transaction just as a written one does, or the next case
        // would begin inside it.
        EXPECT_FALSE(wardDb().inTransaction());
        c.check();
    }
}

// A save begun while another desktop holds the admission does not go past
// it: with no patience it is refused with the hold's text and writes
// nothing, while reads go on; once the other desktop has committed, the
// same save decides on what it wrote.
TEST_F(TwoDesktops, ASaveWhileAnotherHoldsIsRefusedNotDoubled)
{
    issueMedicine();
    // Both desktops run on this one thread, so waiting for the hold could not end it. With no
    // patience the refusal comes at once.
    m_other->setBusyTimeout(0);
    {
        db::Transaction held(wardDb(), db::Hold::admission(QString::fromLatin1(kMedicinePatient)));
        // The balance is read while the admission is held and still shows all 6, since a read does
        // not ask for the hold.
        EXPECT_EQ(charges::issueBalance(*m_other, QString::fromLatin1(kMedicinePatient), m_slip, m_item).left().toDouble(),
                  kIssued);
        EXPECT_EQ(revoke(*m_other).toStdString(), db::Connection::holdRefusedText().toStdString());
        EXPECT_EQ(giveBack(*m_other, 1).toStdString(), db::Connection::holdRefusedText().toStdString());
        EXPECT_FALSE(m_other->inTransaction());
        // The holder's own save goes through inside the transaction already open on its
        // connection. Its work counts for the other desktop only after the commit below.
        EXPECT_EQ(revoke(wardDb()).toStdString(), "");
        held.commit();
    }
    // The same two saves are tried again, now refused for what they read and no longer for the
    // lock. Had either written anything the first time, the total below would pass 6.
    EXPECT_EQ(revoke(*m_other).toStdString(), kRevokedAlready.toStdString());
    EXPECT_EQ(giveBack(*m_other, 1).toStdString(), kReturnAbove.toStdString());
    EXPECT_EQ(usedOfSlip().toDouble(), kIssued);
}

// What is left of an issue is read without writing: while another desktop
// holds the admission (its save under way), every window that reads it
// answers at once on this desktop, which has no patience for a lock: the
// return window's list, Post Charges' and Receivable Update's revocation
// check, Entry for Administered Medicines opened and a line picked, the
// request entry's check of medicines not yet given, the clinical summary on
// screen and printed, and the medication sheet.
TEST_F(TwoDesktops, ReadingWhatIsLeftNeverWaitsForAnotherDesktopsSave)
{
    issueMedicine();
    // The dose is a write, so it has to be saved before the other desktop takes its hold. It
    // leaves 5 of the 6, the figure that most of the reads below must show.
    ASSERT_EQ(dose(wardDb(), 1), QString());
    const QString id = QString::fromLatin1(kMedicinePatient);
    auto &mine = dynamic_cast<db::DemoConnection &>(wardDb());
    db::Transaction held(*m_other, db::Hold::admission(id));
    // From here a read that asked for a lock would fail at once with a DbError instead of waiting,
    // which is how a wait would show itself in this test.
    mine.setBusyTimeout(0);
    const auto answers = [](const char *what, const std::function<void()> &read) {
        SCOPED_TRACE(what);
        try {
            read();
        } catch (const db::DbError &e) {
            // The error is recorded under the name of its read and the test goes on, so one window
            // that fails does not hide the others.
            ADD_FAILURE() << e.description().toStdString();
        }
    };
    answers("what is left of every issue", [&] {
        EXPECT_EQ(charges::IssuesLeft(wardDb(), id).of(m_slip, m_item)->left().toDouble(), kIssued - 1);
    });
    answers("the revocation's check", [&] {
        EXPECT_EQ(charges::revocationShare(wardDb(), id, postedLine(wardDb())).quantity.toDouble(), kIssued - 1);
    });
    answers("the return window's list", [&] {
        returns::frmReturn w;
        w.isCSRMode = false;
        w.PatientID = id;
        w.ReturnOrAdjustment = 1;
        w.loadWindow();
        QString listed;
        // The answer to the list is queued before pickItem() opens it, as the dialog would
        // otherwise wait for a user. The row is found by its slip; if it is not listed the dialog
        // is cancelled, and the issued quantity checked afterwards does not match.
        dialogs.queue([&](QDialog &d) {
            auto *grid = d.findChild<ui::FlexGrid *>(QStringLiteral("grdListing"));
            for (int r = 1; grid && r < grid->rows(); ++r) {
                if (grid->textMatrix(r, 3).trimmed() == m_slip) {
                    dynamic_cast<frmCodeSearchList &>(d).pickRow(r);
                    return int(QDialog::Accepted);
                }
            }
            return int(QDialog::Rejected);
        });
        w.pickItem();
        // The window's issued column must show the 5 still left, not the 6 first issued.
        EXPECT_EQ(w.grid().textMatrix(1, returns::frmReturn::colIssued).trimmed().toStdString(),
                  std::to_string(kIssued - 1));
    });
    answers("Entry for Administered Medicines, a line picked", [&] {
        supplies::frmAdministeredMeds w(id, QStringLiteral("12/07/2026 01:00:00 PM"));
        auto *list = w.findChild<ui::FlexGrid *>(QStringLiteral("mshFlexList"));
        // Row 0 is outside the search, which starts at 1, so 0 still standing afterwards means
        // that the slip was not listed.
        int row = 0;
        for (int r = 1; r < list->rows(); ++r)
            if (list->textMatrix(r, 11).trimmed() == m_slip)
                row = r;
        ASSERT_GT(row, 0);
        w.mshFlexList_Click(row);
        EXPECT_EQ(w.lblMed(7)->text().trimmed().toStdString(), "1");
    });
    answers("the request entry's check of medicines not given", [&] {
        // Filling the medicine lines is part of what is timed against the hold: it too must go
        // through while the other desktop has the admission.
        charges::fillMedicineLines(wardDb(), id);
        const db::Recordset rs = wardDb().callProcedure(QStringLiteral("STATION..Check_NotAdministeredMeds"),
                                                        {id, m_item, QStringLiteral("2")});
        // The request asks for 2, but the answer must be the 5 capsules not yet given.
        EXPECT_EQ(rs.number(QStringLiteral("Unused")).toDouble(), kIssued - 1);
    });
    answers("the clinical summary", [&] {
        const db::Recordset rs = chartrecords::confinementResults().GetConfinementResults(id, QStringLiteral("1"));
        EXPECT_GT(rs.recordCount(), 0);
    });
    for (const char *file : {"Clinical_Summary.RPT", "Medication_Sheet.rpt"}) {
        answers(file, [&] {
            // Each report is opened into the shared gReport, so it has to be rendered before the
            // next one replaces it.
            OpenCrystalReport(reportTemplatePath(QLatin1String(file)), {id, QStringLiteral("ADDRESS")});
            EXPECT_TRUE(report::renderToText(gReport).contains(QStringLiteral("AMOXICILLIN 500MG CAPSULE")));
        });
    }
    // Patience is given back before the test ends, so that whatever still runs on this connection
    // can wait for a lock again.
    mine.setBusyTimeout(30000);
    // The reads prove something only if the other desktop still held the admission after the last
    // of them.
    EXPECT_TRUE(m_other->inTransaction());
}

} // namespace
