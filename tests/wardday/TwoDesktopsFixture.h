/*
 * Stages races between two connections to one demo database and checks what each save answers and
 * leaves behind. A race's preparation posts or inserts its records and fills the shared members
 * (slip, item, admission, opening record), which the save wrappers then read, whichever connection
 * they are handed. Most wrappers turn a save's result or refusal into a string, empty when it
 * wrote, so that run() can compare any two of them alike. run() prepares first, then sets the lock
 * hook, starts this desktop's save and lets the other's run inside it, and leaves the final look
 * at the tables to the race's own check. The counting and reading helpers use this desktop's
 * connection and serve those checks.
 */
#pragma once

#include "WardFixture.h"
#include "support/ChargeLedger.h"

#include "assessments/AssessmentCore.h"
#include "charges/ChargeLines.h"
#include "charges/ChargePosting.h"
#include "charges/ChargeRevocation.h"
#include "charges/IssueLeft.h"
#include "charges/Oxygen.h"
#include "chart/Confinement.h"
#include "discharge/caserate/CaseRateOrder.h"
#include "discharge/caserate/CaseRateStore.h"
#include "discharge/order/DischargeNotice.h"
#include "discharge/transfer/frmNotificationforHemodialysis.h"
#include "discharge/transfer/RoomTransferSave.h"
#include "orders/OrderSave.h"
#include "patients/PatientListQueries.h"
#include "platform/text/OldForms.h"
#include "platform/ui/CellTable.h"
#include "platform/ui/EntryGrid.h"
#include "platform/ui/FlexGrid.h"
#include "receivables/ReceivablePosting.h"
#include "receivables/RecvContext.h"
#include "returns/ReturnPosting.h"
#include "returns/frmReturn.h"
#include "rules/Mailboxes.h"
#include "rules/SaveGates.h"
#include "rules/frmCodeSearchList.h"
#include "shell/Reports.h"
#include "shell/UserRights.h"
#include "shell/report/ReportEngine.h"
#include "supplies/AdministeredMeds.h"
#include "supplies/RequestSave.h"
#include "supplies/frmAdministeredMeds.h"

#include <QLabel>
#include <functional>
#include <map>

namespace testsupport {

// Two desktops on one demo file. This desktop's save has a second desktop's
// whole save land at the latest moment before it takes its first lock: a
// save that decides from what it reads holds the admission from the start
// of its transaction, so that the other desktop's save comes before its
// reads and it decides on what that save wrote; a save that held nothing
// would have read before the other desktop wrote and decided on what was no
// longer so.
class TwoDesktops : public WardTest {
protected:
    // The admission of medicineContext(), giveBack(), dose(), keep() and the sums of a slip. Its
    // hospital number is written out as 104220 beside it, so the two change together.
    static constexpr const char *kMedicinePatient = "261110";
    // The capsules on the slip that issueMedicine() posts, and the issued quantity giveBack()
    // states: at 12.5 each the slip comes to 75.
    static constexpr int kIssued = 6;

    void SetUp() override
    {
        WardTest::SetUp();
        gValidatedUserId = QStringLiteral("SNURSE");
        m_other = database().openAnother();
    }
    void TearDown() override
    {
        // The second connection is closed while the base fixture still stands, since it was opened
        // from that fixture's database.
        m_other.reset();
        WardTest::TearDown();
    }

    // One fixed clock reading for the charges and the saves of both desktops, so that no answer
    // depends on the day or hour of the run. Where a save takes the server's time instead, its
    // wrapper passes serverNow().
    static QDateTime morning() { return db::clockReading(QDate(2026, 12, 14), QTime(10, 0)); }

    db::Decimal number(const QString &sql, const db::Params &params)
    {
        // Reads the first column of the first row and nothing else. A query that finds no row
        // answers a default Decimal, so a check compares a number in either case.
        const db::Recordset rs = wardDb().open(sql, params);
        return rs.eof() ? db::Decimal() : db::Recordset::valueToDecimal(rs.value(0));
    }

    charges::ChargeContext medicineContext() const
    {
        // The header that the charge wrappers of the medicine patient share. postTank() and
        // postLateCharge() build their own for other admissions.
        charges::ChargeContext ctx;
        ctx.header.txtId = QString::fromLatin1(kMedicinePatient);
        ctx.header.txtPno = QStringLiteral("104220");
        ctx.header.txtRoom = QStringLiteral("310");
        ctx.header.txtPatient = QStringLiteral("PATIENT 261110");
        ctx.deptCode = QStringLiteral("NWX");
        return ctx;
    }

    // Post Charges: one line posted on a slip of its own, on the desktop's
    // connection.
    charges::PostedSlip postLine(db::Connection &c, const charges::ChargeContext &ctx, const QStringList &cells,
                                 const char *dosage, const charges::PostingValues &values)
    {
        // The table starts with one row, the heading's place, so the appended row is the line to
        // post, and a blank row is added below it once it is filled.
        ui::MemoryTable table(charges::kChargeColumns, 1);
        table.appendRow();
        const int r = table.lastRow();
        table.setCell(r, charges::colNumber, QString::number(r));
        table.setRow(r, cells);
        // The base price is the unit price again, the fifth of the cells: 12.5 in a line of 6
        // capsules for 75. A caller that reorders its cells has to keep the price there.
        table.setCell(r, charges::colBasePrice, cells.value(4));
        table.setCell(r, charges::colDosage, QLatin1String(dosage));
        table.appendRow();
        charges::ChargePosting posting(table, ctx);
        return posting.post(c, morning(), values);
    }
    static charges::PostingValues postingValues()
    {
        // The station is read from the global at each call, so a test that changes it first posts
        // from the new station. postTank() takes these values and adds its tank settings to its
        // own copy.
        charges::PostingValues values;
        values.userId = QStringLiteral("SNURSE");
        values.stationCode = gStationCode;
        return values;
    }
    // The same for the medicine patient; the slip.
    QString post(const QStringList &cells, const char *dosage)
    {
        // Only the slip number is handed on, so a caller tells a posting that failed by the number
        // being empty, as both issue methods assert.
        return postLine(wardDb(), medicineContext(), cells, dosage, postingValues()).slipNumber;
    }
    // Posts the capsules that the returns, doses and kept quantities compete for. It does not set
    // m_admission, which run() uses for the hold it expects, so a race's preparation sets that as
    // well or names its own hold.
    void issueMedicine()
    {
        m_slip = post({"PH", "AMOX500", "AMOXICILLIN 500MG CAPSULE", QString::number(kIssued), "12.5",
                       QString::number(kIssued * 12.5), "PHMAIN", ""},
                      "TID");
        // The item is set before medicineLine() is called below, as that looks for the row with
        // both this code and the slip.
        m_item = QStringLiteral("AMOX500");
        // A fatal assertion only leaves this method. run() notices it through HasFatalFailure()
        // and does not go on to the saves.
        ASSERT_FALSE(m_slip.isEmpty());
        m_medicineLine = medicineLine();
    }
    // Posts a service in place of capsules: one nebulization at 225. It leaves m_medicineLine as
    // it was, so dose() and keep() do not belong in a race prepared with it.
    void issueService()
    {
        m_slip = post({"NWX", "NWX-NEB", "NEBULIZATION", "1", "225", "225", "", ""}, "");
        m_item = QStringLiteral("NWX-NEB");
        ASSERT_FALSE(m_slip.isEmpty());
    }

    // The posted list's line of the slip, as Post Charges and Receivable
    // Update list it.
    charges::PostedCharge postedLine(db::Connection &c)
    {
        // Found by m_item and m_slip, so an issue method has to run first. It reads on the
        // connection it is given, so each desktop looks the line up for itself.
        const auto line = testsupport::ledger::postedLine(c, QStringLiteral("104220"), QString::fromLatin1(kMedicinePatient),
                                                          QStringLiteral("NWX"), m_item, m_slip);
        // A missing line marks the test as failed but does not stop it, and the caller goes on
        // with an empty charge.
        if (!line)
            ADD_FAILURE() << "not listed: " << m_slip.toStdString();
        return line.value_or(charges::PostedCharge{});
    }

    // Post Charges: the nebulization (225) posted to the medicine patient;
    // empty when posted, else the refusal.
    QString chargeService(db::Connection &c)
    {
        // A refusal is answered as its text, and a posting without a slip number as a text in
        // brackets, so neither can pass for the empty answer of a save that wrote. A database
        // error is left to run(), which words it.
        try {
            return postLine(c, medicineContext(), {"NWX", "NWX-NEB", "NEBULIZATION", "1", "225", "225", "", ""}, "",
                            postingValues())
                           .slipNumber.isEmpty()
                       ? QStringLiteral("(nothing posted)")
                       : QString();
        } catch (const rules::SaveRefused &refused) {
            return refused.refusal().text;
        }
    }
    int nebulizationsBilled()
    {
        // Counts for m_admission, while chargeService() posts to the medicine patient, so a race
        // that uses both sets m_admission to that patient.
        return int(number(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = ? "
                                         "AND ItemID = 'NWX-NEB'"),
                          {m_admission})
                       .toInteger());
    }
    // Billing closes the admission's account: its billing date set.
    QString closeAccount(db::Connection &c)
    {
        // A plain update that takes no gate and compares nothing: it stands for another
        // department's write, and its answer is always empty.
        c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IDNum = ?"),
                  {morning(), m_admission});
        return {};
    }

    // The saves, each on the desktop's connection; the answer is empty when
    // the save wrote, else the refusal the window shows.
    QString revoke(db::Connection &c, bool receivableUpdate = false)
    {
        // Two windows revoke through the same write with different terms. Receivable Update gives
        // the time of the charge and leaves the tank alone, and the ward's own window brings the
        // revocation gates instead.
        charges::RevocationTerms terms;
        if (receivableUpdate) {
            terms.chargedAt = morning();
            terms.closesTank = false;
        } else {
            terms.gates = rules::chargeRevocationGates();
        }
        try {
            // The posted line is an argument, so it is looked up before writeRevocationShare()
            // begins: the save is handed what a list showed earlier and has to find out for itself
            // whether that still holds.
            return charges::writeRevocationShare(c, medicineContext(), postedLine(c), morning(), QStringLiteral("AR"),
                                                 terms);
        } catch (const db::DbError &e) {
            return e.description();
        } catch (const rules::SaveRefused &refused) {
            return refused.refusal().text;
        }
    }
    // Returns capsules of the slip. With `request` set the return is only sent (sendOnly), and
    // usedOfSlip() counts return requests still open in a sum of their own.
    QString giveBack(db::Connection &c, int quantity, bool request = false)
    {
        returns::ReturnContext ctx;
        ctx.admissionId = QString::fromLatin1(kMedicinePatient);
        ctx.hospitalNumber = QStringLiteral("104220");
        ctx.patientName = QStringLiteral("PATIENT 261110");
        ctx.room = QStringLiteral("310");
        // The line always states 6 issued, whatever has been taken from the slip since, as a
        // window filled in earlier would. The amount follows the quantity: 2 capsules at 12.5 make
        // 25.
        returns::ReturnLine line{m_slip, m_item, QStringLiteral("AMOXICILLIN 500MG CAPSULE"), db::Decimal(kIssued),
                                 db::Decimal(quantity), db::Decimal(quantity) * *db::Decimal::parse("12.5")};
        returns::ReturnSigning who;
        who.userId = QStringLiteral("SNURSE");
        who.supervisorId = QStringLiteral("CNURSE");
        who.reason = QStringLiteral("RETURNED UNUSED");
        who.sendOnly = request;
        try {
            returns::postReturns(c, ctx, {line}, who, morning());
            return {};
        } catch (const db::DbError &e) {
            // A database error is answered by its description here, without the "(failed)" that
            // run() puts before an error it catches itself, so a race can expect the bare text.
            return e.description();
        } catch (const rules::SaveRefused &refused) {
            return refused.refusal().text;
        }
    }
    // The slip's line of Entry for Administered Medicines, as the window
    // lists it: its request number and sequence.
    std::pair<QString, db::Decimal> medicineLine()
    {
        // Called before the list is read below, because the line looked for belongs to a slip
        // posted only a moment ago.
        wardDb().callProcedure(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"),
                               {QString::fromLatin1(kMedicinePatient)});
        const db::Recordset rs = wardDb().callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatientMedicines"),
                                                        {QString::fromLatin1(kMedicinePatient)});
        // The columns are read by position: 0 is the item, 10 the slip, 5 the request number and 9
        // the sequence. The first row that matches both item and slip is taken, so a change to the
        // procedure's column order has to be followed here.
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.at(r, 0).toString().trimmed() == m_item && rs.at(r, 10).toString().trimmed() == m_slip)
                return {rs.at(r, 5).toString().trimmed(), db::Recordset::valueToDecimal(rs.at(r, 9))};
        ADD_FAILURE() << "no medicine line for " << m_slip.toStdString();
        // The test has failed by now, and the empty pair only lets the method return.
        return {};
    }
    QString dose(db::Connection &c, int quantity)
    {
        supplies::Administration a;
        a.admissionId = QString::fromLatin1(kMedicinePatient);
        a.itemCode = m_item;
        // Both request numbers are that of the line found when the medicine was issued, so
        // issueMedicine() has to come first.
        a.lineRequestNum = a.transRequestNum = m_medicineLine.first;
        a.quantity = db::Decimal(quantity);
        a.administeredAt = morning();
        a.userId = QStringLiteral("SNURSE");
        try {
            supplies::saveAdministration(c, a, std::nullopt);
            return {};
        } catch (const supplies::MoreThanLeft &) {
            // The same words as kInvalidDose below. A race compares them letter by letter, so the
            // two are changed together.
            return QStringLiteral("You have entered an invalid quantity.");
        }
    }
    QString keep(db::Connection &c, int quantity)
    {
        try {
            // The line is named by its sequence here, the second half of m_medicineLine, where
            // dose() names it by the request number.
            supplies::saveUnusedQuantity(c, QString::fromLatin1(kMedicinePatient), m_item, m_medicineLine.second, m_slip,
                                         db::Decimal(quantity));
            return {};
        } catch (const supplies::MoreThanLeft &refused) {
            // The refusal ends in the quantity still left, so a race's expected answer checks the
            // number the save worked out as well as the fact that it refused.
            return QStringLiteral("Invalid quantity entered! It should be <=") + text::plainNumber(refused.left());
        }
    }

    // What the ward has done with the slip's capsules: revoked, returned,
    // asked back of the pharmacy, given, kept unused or going home.
    db::Decimal usedOfSlip()
    {
        // All four sums take the admission and then the slip, in this order, so one parameter list
        // serves them.
        const db::Params slip{QString::fromLatin1(kMedicinePatient), m_slip};
        // The stock card's negative rows are turned positive and added to the other three sums.
        // With 2 capsules returned, 1 asked back, 2 given and 1 kept the total is 2 + 1 + 2 + 1 =
        // 6, all of kIssued; a higher total would mean that both desktops took the same capsule.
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
        // The rows are summed, not counted, so a charge of 225 and a row of -225 on the same slip
        // come to 0.
        return number(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND Refnum = ? "
                                     "AND ItemID = ?"),
                      {QString::fromLatin1(kMedicinePatient), m_slip, m_item});
    }

    // The discharge order (and the case-rate order) as a window opened it.
    void openNotice(const char *admission)
    {
        // Set first, as the check below reads the record of this admission.
        m_admission = QLatin1String(admission);
        // Both desktops' sends and revocations are handed this one record to compare with, as two
        // windows opened at the same time would be. Whichever writes second is then measured
        // against a record older than the first one's write.
        m_atOpening = discharge::DischargeNotice::check(wardDb(), m_admission);
    }
    // The same once the sections have processed the admission's pending
    // requests, which the final order is not sent over.
    void sendableNotice(const char *admission)
    {
        // A request counts as pending while its status is null or empty, so both are given a
        // status here. This is done before the order is opened.
        wardDb().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' "
                                        "WHERE IDNum = ? AND ISNULL(RecordStatus, '') = ''"),
                         {QString::fromLatin1(admission)});
        openNotice(admission);
    }
    static QString outcome(discharge::WriteOutcome o, discharge::OrderWindow window = discharge::OrderWindow::Plain)
    {
        // Written becomes the empty answer that run() takes for success.
        if (o == discharge::WriteOutcome::Written)
            return {};
        // A changed order gets a text of the fixture's own, repeated in kChanged. The other
        // outcomes get the words of the window concerned, which is why the window is a parameter.
        return o == discharge::WriteOutcome::Changed ? QStringLiteral("(the order changed)")
                                                     : discharge::refusalText(window, o);
    }
    QString sendNotice(db::Connection &c, const QString &diagnosis, const discharge::SendGates &gates = {})
    {
        // The diagnosis is the value that tells the two desktops apart: each race sends its own,
        // and noticeNow() shows whose was kept. The notice date is the server's time, and the
        // other dates are the fixed morning.
        discharge::NoticeValues v;
        v.admissionId = m_admission;
        v.user = QStringLiteral("SNURSE");
        v.noticeDate = c.serverNow();
        v.orderedDate = morning();
        v.billUpTo = morning();
        v.operationDate = morning();
        v.finalDiagnosis = diagnosis;
        v.status = QStringLiteral("F");
        v.patientName = QStringLiteral("PATIENT");
        v.patientType = QStringLiteral("I");
        try {
            // The gates are handed to the save itself and not checked beforehand, so that they are
            // judged together with the comparison to the opening record.
            return outcome(discharge::DischargeNotice::sendIfUnchanged(c, m_atOpening, v, gates));
        } catch (const rules::SaveRefused &refused) {
            return refused.refusal().text;
        }
    }
    QString revokeNotice(db::Connection &c)
    {
        // Uses the same opening record as sendNotice(), so a send by the other desktop in between
        // makes it stale for this revocation too.
        return outcome(
            discharge::DischargeNotice::revokeIfUnchanged(c, m_atOpening, m_admission, QStringLiteral("CNURSE"), "WRONG"));
    }
    QString sendCaseRate(db::Connection &c, const QString &diagnosis, const discharge::SendGates &gates = {})
    {
        // The case-rate order of the same admission. Its diagnosis and fees are typed text, and
        // the diagnosis again marks whose save it was.
        discharge::CaseRateOrderValue o;
        o.admissionId = m_admission;
        o.patientName = QStringLiteral("PATIENT");
        o.typedDiagnosis = diagnosis;
        o.typedFees = QStringLiteral("NONE");
        o.ordered = morning();
        o.billUpTo = morning().date();
        o.operation = morning();
        try {
            // The server's time goes in as a function, so it is read on this save's own connection
            // when the save asks for it and not before the save begins.
            return outcome(discharge::saveOrder(c, m_atOpening, o, true, QStringLiteral("SNURSE"),
                                                [&c] { return c.serverNow(); }, false, gates),
                           discharge::OrderWindow::CaseRate);
        } catch (const rules::SaveRefused &refused) {
            return refused.refusal().text;
        }
    }
    QString revokeCaseRate(db::Connection &c)
    {
        // The plain notice and the case-rate order are both compared with m_atOpening, so
        // openNotice() or sendableNotice() prepares this one as well.
        return outcome(discharge::revokeOrder(c, m_atOpening, m_admission, false, false, QStringLiteral("CNURSE"),
                                              QStringLiteral("WRONG")));
    }
    QStringList noticeNow()
    {
        // Read afresh, not taken from m_atOpening, which still holds the state before the race.
        // The letter and the diagnosis come in one list, so a single comparison checks both.
        const discharge::NoticeRecord n = discharge::DischargeNotice::check(wardDb(), m_admission);
        return {n.letter(), n.finalDiagnosis};
    }

    // Send Requests: one x-ray ordered for the admission (261116), with
    // requesting after the final order forbidden or not.
    QString orderExam(db::Connection &c, bool finalOrderForbidden = false)
    {
        // Fixed to the patient of 261116: hospitalNumber() would give the same, 261116 - 156890 =
        // 104226. m_admission has to be that admission, and pendingExams() counts only there.
        orders::OrderSaveInput in;
        in.hospitalNumber = QStringLiteral("104226");
        in.admissionId = m_admission;
        in.patientName = QStringLiteral("PATIENT ") + m_admission;
        in.userId = QStringLiteral("SNURSE");
        in.doctorCode = QStringLiteral("D005");
        in.doctorName = QStringLiteral("Ocampo, Lourdes");
        in.stationCode = QStringLiteral("NWX");
        in.transplantId = in.dialysisId = QStringLiteral("0");
        in.serverNow = morning();
        // Carried into the save as a setting, so the same order can be raced against a final order
        // with the rule on and with it off.
        in.noRequestingAfterFinalNotice = finalOrderForbidden;
        // The words of a pending exam, as the chart's order entry leaves them.
        gMsgSameExamRequested = QStringLiteral("The same exam had been requested at...");
        gMsgExamPending = QStringLiteral("   and it is pending.");
        orders::OrderRow r;
        r.dept = QStringLiteral("XR");
        r.code = QStringLiteral("XR002");
        r.description = QStringLiteral("CHEST PA AND LATERAL");
        r.quantity = QStringLiteral("1");
        r.amount = QStringLiteral("650");
        r.stat = QStringLiteral("N");
        r.specimen = r.amPickUp = r.portable = QStringLiteral("0");
        try {
            // Saves the single row. Two desktops that send it order the same exam for the same
            // admission, which is the case the pending words above are set for.
            orders::saveExamRequests(c, in, {r});
            return {};
        } catch (const rules::SaveRefused &refused) {
            return refused.refusal().text;
        }
    }
    int pendingExams()
    {
        // Rows with a status are left out, so an exam that has been processed or revoked no longer
        // counts: two orders of which one was refused leave 1.
        return int(number(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = '261116' "
                                         "AND ItemID = 'XR002' AND ISNULL(RecordStatus, '') = ''"),
                          {})
                       .toInteger());
    }

    // The Nurses Activity page: a pending request of 261116 revoked.
    void pendingRequest()
    {
        m_admission = QStringLiteral("261116");
        // The row is inserted without a status, which leaves it pending, and LB-9301 is the number
        // that revokeRequest() asks for.
        wardDb().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, "
                                        "ItemID, Description, StationID, RequestDate) VALUES ('LB-9301', '261116', "
                                        "'LB', 'K', 'POTASSIUM', 'NWX', GETDATE())"));
    }
    QString revokeRequest(db::Connection &c, const char *user)
    {
        // The save answers nothing when it revoked the request, else the record it found.
        const auto refused =
            orders::revokeRequestIfPending(c, m_admission, QStringLiteral("LB-9301"), QLatin1String(user), "DUPLICATE");
        // The answer names the user who revoked first, so giving each desktop a user of its own
        // shows that the later one read the earlier one's write.
        return refused ? QStringLiteral("(revoked by ") + refused->text(QStringLiteral("RevokeBy")).trimmed()
                             + QLatin1Char(')')
                       : QString();
    }

    // An open cash assessment of 261113, revoked from its list.
    void openAssessment()
    {
        m_admission = QStringLiteral("261113");
        // One line of 10 under the number WX-9301, which revokeAssessment() and revokedBy() look
        // for.
        wardDb().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, "
                                        "Quantity, Amount, TransDate, UserID) VALUES ('WX-9301', '261113', 'PH', "
                                        "'0012', 1, 10, GETDATE(), 'SNURSE')"));
    }
    QString revokeAssessment(db::Connection &c, const char *user)
    {
        // The state answered is the one the save met: Open means that it was still open and is now
        // revoked, hence the empty answer. Given leaves the switch for the cashier's text below
        // it.
        switch (assessments::writeAssessmentRevocation(c, m_admission, QStringLiteral("WX-9301"), QLatin1String(user),
                                                       QStringLiteral("DUPLICATE"))) {
        case assessments::AssessState::Open:
            return {};
        case assessments::AssessState::Revoked:
            return QStringLiteral("Can't revoke this Assessment. It is already been REVOKED.");
        case assessments::AssessState::Given:
            break;
        case assessments::AssessState::Missing:
            return assessments::missingAssessmentText();
        }
        return QStringLiteral("Can't revoke this Assessment. It is already been PROCESSED BY the CASHIER.");
    }
    QString revokedBy()
    {
        // Looked up by the number alone. With a different user on each desktop it shows whose
        // revocation was kept, and that the refused one did not write over it.
        const db::Recordset rs = wardDb().open(
            QStringLiteral("SELECT RevokedBy FROM BILLING..tbCashAssessment WHERE Refnum = 'WX-9301'"));
        return rs.eof() ? QString() : rs.text(0).trimmed();
    }

    // The admission's hospital number, as the ward's seed numbers them.
    QString hospitalNumber() const { return QString::number(m_admission.toLongLong() - 156890); }

    // Post Charges: the oxygen tank item posted for the admission with tank
    // tracking on; empty when a tank was opened, else the refusal.
    QString postTank(db::Connection &c)
    {
        // The room and the patient's name are stand-alone texts for the header, and the two
        // numbers follow from m_admission, so the same posting serves several admissions.
        charges::ChargeContext ctx;
        ctx.header.txtId = m_admission;
        ctx.header.txtPno = hospitalNumber();
        ctx.header.txtRoom = QStringLiteral("315");
        ctx.header.txtPatient = QStringLiteral("PATIENT ") + m_admission;
        ctx.deptCode = QStringLiteral("NWX");
        charges::PostingValues values = postingValues();
        // Tank tracking needs both the switch and the item code. The code has to equal that of the
        // posted line, or the line is not the tank item.
        values.openCloseTank = true;
        values.tankItemCode = QStringLiteral("OX-TANK-01");
        const charges::PostedSlip slip =
            postLine(c, ctx, {"OX", "OX-TANK-01", "OXYGEN TANK (PER TANK)", "1", "1200", "1200", "", "AR-OX"}, "",
                     values);
        // This refusal comes back in the slip and not as an exception, so it is looked at before
        // the question whether a tank was opened.
        if (!slip.refusal.isEmpty())
            return slip.refusal;
        return slip.tankOpened ? QString() : QStringLiteral("(no tank opened)");
    }
    // Receivable Update: a late service charge posted to the discharged
    // 261201; empty when posted, else the refusal.
    QString postLateCharge(db::Connection &c)
    {
        // Late charges go through a save of their own, which takes the whole table, so the line is
        // laid out here and not by postLine().
        charges::ChargeContext ctx;
        ctx.header.txtId = m_admission;
        // Written out because this admission does not follow the seed's numbering:
        // hospitalNumber() would give 261201 - 156890 = 104311.
        ctx.header.txtPno = QStringLiteral("104301");
        ctx.header.txtRoom = QStringLiteral("301");
        ctx.header.txtPatient = QStringLiteral("DELA PAZ, ROSARIO VILLA");
        ctx.deptCode = QStringLiteral("NWX");
        ui::MemoryTable table(charges::kChargeColumns, 1);
        table.appendRow();
        table.setRow(1, {"NWX", "NWX-NEB", "NEBULIZATION", "1", "225", "225", "", "AR-NWX"});
        table.setCell(1, charges::colBasePrice, QStringLiteral("225"));
        table.appendRow();
        const receivables::PostedLateCharges posted =
            receivables::postLateCharges(c, table, ctx, morning(), QStringLiteral("SNURSE"), QStringLiteral("NWX"));
        if (!posted.refusal.isEmpty())
            return posted.refusal;
        // Exactly one line was filled in, so any other count is answered as a failure, though no
        // refusal was given.
        return posted.linesPosted == 1 ? QString() : QStringLiteral("(nothing posted)");
    }
    // Billing invoices the admission's account.
    QString invoice(db::Connection &c)
    {
        // Like closeAccount(), a bare update that always answers as written. It changes the flag
        // that marks the account as open to Receivable Update.
        c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET IsReceivableUpdate = 0 WHERE IDNum = ?"),
                  {m_admission});
        return {};
    }

    // The admission's open tanks, each by the slip it is labelled with.
    QStringList openTanks()
    {
        // Status 1 is an open tank. The query sets no order, so a check with more than one tank
        // should not depend on which slip comes first.
        const db::Recordset rs = wardDb().open(
            QStringLiteral("SELECT RefNum FROM STATION..tbOpenCloseTank WHERE IDNum = ? AND Status = 1"), {m_admission});
        QStringList slips;
        for (int r = 0; r < rs.recordCount(); ++r)
            slips << rs.at(r, 0).toString().trimmed();
        return slips;
    }
    // The tank item's charges of the admission: its opening charges and
    // the consumption Close Tank charges (the lines billed by AUTO).
    int tankCharges(bool consumption)
    {
        // Only positive quantities count, so rows that take a charge back are left out. The user
        // tells the two kinds apart, and a row without a user would fall under neither, as a null
        // fails both comparisons.
        return int(number(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IDNum = ? AND ItemID = "
                                         "'OX-TANK-01' AND Quantity > 0 AND ")
                              + (consumption ? QStringLiteral("UserID = 'AUTO'") : QStringLiteral("UserID <> 'AUTO'")),
                          {m_admission})
                       .toInteger());
    }
    // Close Tank on the medicine patient's tank (slip C099991A, opened the
    // day before).
    QString closeTank(db::Connection &c)
    {
        // The slip is fixed while the admission is the shared one, so the preparation has to set
        // m_admission to the tank's patient. The save's answer is handed on as it is.
        return charges::writeTankClosing(c, m_admission, QStringLiteral("C099991A"), QStringLiteral("SNURSE"),
                                         [&c] { return c.serverNow(); });
    }

    // Notification for Hemodialysis, sent for the admission.
    QString sendHemodialysis(db::Connection &c)
    {
        // The values in braces fill the notice by position, so a field added to or moved in that
        // type has to be followed here. The treatment is set for the day after the fixed morning,
        // 15 December.
        return discharge::transfer::sendHemodialysisNotice(
            c, hospitalNumber(), m_admission, [&c] { return c.serverNow(); },
            {QStringLiteral("NWX"), QStringLiteral("315"), QStringLiteral("S"), morning().addDays(1),
             QStringLiteral("4 hours"), QStringLiteral("0"), QStringLiteral("DZ01"), QStringLiteral("D001"),
             QStringLiteral("D004"), QStringLiteral("CKD STAGE 5"), QStringLiteral("0"), QStringLiteral("2000 units"),
             QString(), QString(), QStringLiteral("0"), QStringLiteral("I")});
    }
    int pendingHemodialysis()
    {
        // Two desktops that both got their notice in would leave 2 here.
        return int(number(QStringLiteral("SELECT COUNT(*) FROM HEMODIALYSIS..tbHemo_Communication WHERE idnum = ? "
                                         "AND ISNULL(recordstatus, '') = ''"),
                          {m_admission})
                       .toInteger());
    }

    // Cash Assessment: an intensive-care line assessed for the admission,
    // not paid yet.
    QString assessIntensiveCare(db::Connection &c)
    {
        // Two rows: the first is left blank for the heading, and the line stands in row 1.
        ui::MemoryTable grid(assessments::kCashColumns, 2);
        // The department that sendGatedNotice() forbids unpaid assessments in, so this line, once
        // written, is what its gate has to find.
        grid.setCell(1, assessments::acDept, QStringLiteral("IC"));
        grid.setCell(1, assessments::acCode, QStringLiteral("ICU-MON"));
        grid.setCell(1, assessments::acQuantity, QStringLiteral("1"));
        grid.setCell(1, assessments::acUnitPrice, QStringLiteral("1500"));
        grid.setCell(1, assessments::acAmount, QStringLiteral("1500"));
        const assessments::AssessmentHeader header{hospitalNumber(), m_admission, QStringLiteral("PATIENT"),
                                                   QStringLiteral("SNURSE"), QString(), QString()};
        // An empty assessment number means that nothing was written, and it is turned into a text
        // so that it cannot look like success.
        return assessments::writeAssessment(c, grid, assessments::Kind::Cash, header, morning(), QStringLiteral("NWX"))
                       .number.isEmpty()
                   ? QStringLiteral("(nothing assessed)")
                   : QString();
    }
    // The discharge orders' sends with the gates their windows check
    // before the sign-in box, as the ward's switches stand.
    QString sendGatedNotice(db::Connection &c)
    {
        // Two gates at once: no open tank, which postTank() can bring about, and no unpaid
        // intensive-care assessment, which assessIntensiveCare() can. The other desktop's save
        // creates the obstacle after this order was opened.
        discharge::SendGates gates;
        gates.noOpenTank = true;
        gates.noUnpaidAssessmentsIn = QStringLiteral("IC");
        return sendNotice(c, QStringLiteral("MINE"), gates);
    }
    QString sendGatedCaseRate(db::Connection &c)
    {
        discharge::SendGates gates;
        // Names the case-rate window for the gates, as sendCaseRate() does for the outcome's text.
        // Of the two gates above only the tank's is set here.
        gates.window = discharge::OrderWindow::CaseRate;
        gates.noOpenTank = true;
        return sendCaseRate(c, QStringLiteral("MINE"), gates);
    }

    // One save of this desktop against the other desktop's save, which
    // lands at the latest moment before this one takes its first lock.
    using Save = std::function<QString(db::Connection &)>;
    // Filled in by position, with the hold last so that most races can leave it out. The functions
    // run in the order prepare, theirs, mine, check.
    struct Race {
        const char *name;
        std::function<void()> prepare;
        Save theirs, mine;
        QString mineAnswer;  // empty: written
        std::function<void()> check;
        QString held = QString();  // empty: the admission's hold
    };
    // Runs one race; false when its preparation failed fatally.
    bool run(const Race &c)
    {
        // A save that fails outright answers its error.
        const auto answer = [](const Save &save, db::Connection &conn) {
            // The other desktop's save runs inside this one's, so a database error left to fly
            // there would come out of the wrong save. As a text it shows up in the comparison of
            // the save it belongs to.
            try {
                return save(conn);
            } catch (const db::DbError &e) {
                return QStringLiteral("(failed) ") + e.description();
            }
        };
        // Puts the race's name on each failure reported from here to the end of the method, as
        // many races share these same expectations.
        SCOPED_TRACE(c.name);
        // Runs before the hook is set, so the locks taken by its own postings do not start the
        // other desktop's save.
        c.prepare();
        // A failed assertion in the preparation only ended that function, so it is asked for here.
        // An earlier fatal failure in the same test counts as well.
        if (HasFatalFailure())
            return false;
        // Both texts start as something no race expects. If this desktop's save takes no lock, the
        // hook does not run, and the comparisons below fail instead of passing for want of a race.
        QString held = QStringLiteral("(no lock taken)");
        QString theirs = QStringLiteral("(not run)");
        // Runs within this desktop's save, which waits until the other's has finished on its own
        // connection. The name of the lock about to be taken is noted first.
        wardDb().setBeforeLockHook([&](const QString &resource) {
            held = resource;
            theirs = answer(c.theirs, *m_other);
        });
        const QString mine = answer(c.mine, wardDb());
        // Taken away before the check, whose reads are no part of the race, and because the hook
        // refers to variables that end with this method.
        wardDb().setBeforeLockHook({});
        // The other desktop's save comes first and has to succeed, else this desktop's answer
        // would say nothing about a conflict.
        EXPECT_EQ(theirs.toStdString(), "");
        EXPECT_EQ(mine.toStdString(), c.mineAnswer.toStdString());
        // The lock was the save's hold, taken before it read what it
        // decides from.
        const QString hold = c.held.isEmpty() ? db::Hold::admission(m_admission).resource : c.held;
        // Compares the lock's name with the hold on m_admission, or with the one the race names,
        // such as for a save that concerns no admission. m_admission is read only now, after the
        // preparation has set it.
        EXPECT_EQ(held.toStdString(), hold.toStdString());
        // Holds for a refused save as well as a written one: neither may leave its transaction
        // open, as the check and the next race use the same connection.
        EXPECT_FALSE(wardDb().inTransaction());
        c.check();
        return true;
    }

    // The second desktop's connection, made anew for each test.
    std::unique_ptr<db::DemoConnection> m_other;
    // What the preparation hands to the saves. They stay set from one race to the next within a
    // test, so each preparation fills those its saves use.
    QString m_slip, m_item, m_admission;
    // The request number, used by dose(), and the sequence, used by keep(), as they were when the
    // medicine was issued.
    std::pair<QString, db::Decimal> m_medicineLine;
    // The discharge order as it stood before either desktop saved. The saves do not refresh it.
    discharge::NoticeRecord m_atOpening;

    // The pharmacy's request entry: two capsules of AMOX500.
    QString requestMedicine(db::Connection &c, const QString &admission, const QString &hospitalNumber)
    {
        // The admission and its number are parameters here, and hospitalNumber hides the method of
        // that name, so the caller gives a pair that belongs together.
        const supplies::RequestPolicy policy = supplies::RequestPolicy::forPharmacy();
        ui::MemoryTable t(policy.cols);
        // Two capsules at 12.5 make the amount of 25.
        t.setRow(1, {"AMOX500", "AMOXICILLIN 500MG CAPSULE", "TID", "2", "25", "", "0", "12.5", "N"});
        supplies::RequestSaveInput in;
        in.hospitalNumber = hospitalNumber;
        in.admissionId = admission;
        in.patientName = QStringLiteral("PATIENT ") + admission;
        in.userId = QStringLiteral("SNURSE");
        in.doctorCode = QStringLiteral("D001");
        in.stationCode = QStringLiteral("NWX");
        in.serverNow = morning();
        in.noRequestingAfterFinalNotice = true;
        try {
            // The callback says yes to whatever it is asked, so that a refusal comes from the
            // save's own rules, among them the one against requests after the final order.
            supplies::saveRequests(c, policy, in, t, [](int) { return true; });
            return {};
        } catch (const rules::SaveRefused &refused) {
            return refused.refusal().text;
        }
    }
    int pendingMedicines(const char *admission)
    {
        // Counts pending requests of the admission it is given, not of m_admission, so a check can
        // look at either patient of a race.
        return int(number(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? "
                                         "AND ItemID = 'AMOX500' AND ISNULL(RecordStatus, '') = ''"),
                          {QString::fromLatin1(admission)})
                       .toInteger());
    }
    // Save New Room, the patient shown in room `from`.
    QString transfer(db::Connection &c, const char *admission, const char *hospitalNumber, const char *from,
                     const char *to, bool allowPending = false)
    {
        discharge::transfer::RoomTransfer t;
        t.admissionId = QLatin1String(admission);
        t.hospitalNumber = QLatin1String(hospitalNumber);
        // The room the window showed, which the save compares with the patient's present one. A
        // race passes the room from before the other desktop's transfer.
        t.oldRoom = QLatin1String(from);
        t.newRoom = QLatin1String(to);
        t.moment = morning();
        t.userId = QStringLiteral("SNURSE");
        t.rate = db::Decimal(6000);
        t.stationCode = QStringLiteral("NWX");
        t.allowWithPendingRequest = allowPending;
        try {
            // A room changed in the meantime comes back in the outcome and is worded here with the
            // room and station the patient has now. A broken rule arrives as an exception instead.
            const discharge::transfer::TransferOutcome done = discharge::transfer::saveRoomTransfer(c, t);
            if (done.refusal == discharge::transfer::TransferRefusal::RoomChanged)
                return QStringLiteral("Patient is transfered to room ") + done.roomNow + QStringLiteral("  -")
                       + done.stationNow;
            return {};
        } catch (const rules::SaveRefused &refused) {
            return refused.refusal().text;
        }
    }
    QString roomOf(const char *admission)
    {
        const db::Recordset rs =
            wardDb().open(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {QString::fromLatin1(admission)});
        // An admission that is not found gives an empty room, the same as one without a room.
        return rs.eof() ? QString() : rs.text(0).trimmed();
    }
    // The patient list's answer to the pending room transfer it read.
    void readTransfer(const char *admission)
    {
        m_admission = QLatin1String(admission);
        // Without a pending transfer an empty record is kept, and the assertion on its number then
        // stops the race before any save runs.
        m_transfer = patients::pendingRoomTransfer(wardDb(), m_admission).value_or(patients::PendingRoomTransfer{});
        ASSERT_NE(m_transfer.transNum, 0);
    }
    QString settleTransfer(db::Connection &c, patients::RoomTransferAnswer answer)
    {
        // Read on this desktop's connection even when the other desktop settles, as it is only a
        // key and no part of what the race decides.
        const QString hospitalNumber = wardDb()
                                           .open(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
                                                 {m_admission})
                                           .text(0);
        // Both desktops answer the transfer that readTransfer() found, so the second finds it
        // settled. An outcome other than Settled gets the one text.
        return patients::settleRoomTransfer(c, hospitalNumber, m_admission, QStringLiteral("SNURSE"), m_transfer, answer)
                       == patients::SettleOutcome::Settled
                   ? QString()
                   : QStringLiteral("This room transfer has already been confirmed or revoked.");
    }
    QString transferStatus()
    {
        // Looked up by the transfer's own number, since an admission may have several. An empty
        // answer stands for a transfer still pending, but also for a row that is not there.
        const db::Recordset rs = wardDb().open(
            QStringLiteral("SELECT ISNULL(RecordStatus, '') FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE TransNum = ?"),
            {static_cast<long long>(m_transfer.transNum)});
        return rs.eof() ? QString() : rs.text(0).trimmed();
    }
    // The rights editor's save of CNURSE, ticked from `asRead`.
    QString saveRights(db::Connection &c, const QString &asRead, const QString &rights)
    {
        // The save compares the rights on file with asRead and writes only if they are the same.
        // Otherwise it answers the rights it found, which go into the text to show that the other
        // desktop's change was seen.
        const auto now = shell::saveRightsIfUnchanged(c, QStringLiteral("CNURSE"), asRead, rights, QStringLiteral("ADMIN"));
        return now ? QStringLiteral("(changed to ") + *now + QLatin1Char(')') : QString();
    }

    // The transfer both desktops answer, kept as it was read before the race.
    patients::PendingRoomTransfer m_transfer;
    QString m_rightsAsRead;
};

// The expected answers of the races, compared letter by letter. They are inline so that several
// test sources can include this header and share one definition.
inline const QString kInvalidDose = QStringLiteral("You have entered an invalid quantity.");
// For a return that is above the issue in itself; returnTakenSince() words the one that became too
// large only through the other desktop's save.
inline const QString kReturnAbove = QStringLiteral("Quantity returned is greater than quantity issued.");
// A return that fitted what was issued, saved after the other desktop took
// part of the issue: `left` of it can still be returned.
inline QString returnTakenSince(int left)
{
    // Built by the same function as the window's text, so a change of wording needs no change
    // here, and only the quantity left is the race's to state.
    return returns::returnChangedElsewhereText(QStringLiteral("AMOXICILLIN 500MG CAPSULE"), db::Decimal(left));
}
// The fixture's own text from outcome(), not one a window shows, so the two have to stay alike.
inline const QString kChanged = QStringLiteral("(the order changed)");
// For a charge whose whole amount the other desktop has already taken back.
inline const QString kRevokedAlready = QStringLiteral("Can't revoke this charge. The Total Amount is already zero.");

} // namespace testsupport
