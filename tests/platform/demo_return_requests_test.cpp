// Which return requests still wait at the pharmacy: the program's own rule
// and every emulated procedure that reads the requests must agree, row for
// row, so that the demo ward shows what the program's saves decide.
#include "platform/db/DemoConnection.h"
#include "platform/pharmacy/ReturnRequests.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using testsupport::DemoDbTest;

namespace {

// Where a stock-card movement carrying the request's credit memo stands.
enum class MemoOnCard {
    Nowhere,
    ThisIssue,        // the ward posted the return itself, on the issue's slip
    AnotherItem,      // the same admission's movement of another item
    AnotherAdmission  // another admission's movement of the same item
};

struct Case {
    const char *name;
    const char *status;  // the request's RecordStatus; nullptr: NULL
    MemoOnCard memo;
    bool open;        // still waits at the pharmacy
};

std::ostream &operator<<(std::ostream &os, const Case &c) { return os << c.name; }

const QString kAdmission = QStringLiteral("RQ0001");
const QString kOther = QStringLiteral("RQ0002");
const QString kItem = QStringLiteral("RQMED01");
const QString kSlip = QStringLiteral("RQ-7001");
const QString kMemo = QStringLiteral("CM-RQ1");
// The request takes back 2 of the issue of 10, for 20.00.
constexpr int kIssued = 10, kAsked = 2, kAskedAmount = 20;

class ReturnRequestRuleTest : public DemoDbTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        // The issue: on the stock card, its medicine line and its bill line.
        card(kAdmission, kItem, kSlip, kIssued, 100, QString());
        conn().execute(QStringLiteral("INSERT INTO STATION..tbNursePatientMedicines (IDNum, ItemID, RequestNum, SequenceNumber, "
                                      "RefNum, QuantityPosted, QuantityRec) "
                                      "SELECT ?, ?, '1', MAX(SequenceNumber), ?, ?, 0 FROM INVENTORY..tbInvStockcard "
                                      "WHERE IDNum = ? AND Refnum = ?"),
                       {kAdmission, kItem, kSlip, kIssued, kAdmission, kSlip});
        conn().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IDNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
                                      "RecordStatus, ReferenceNum) VALUES (?, ?, 100, ?, '2026-12-13 08:00:00', 'PH', 'X', ?)"),
                       {kAdmission, kItem, kIssued, kSlip});
        switch (GetParam().memo) {
        case MemoOnCard::Nowhere:
            break;
        case MemoOnCard::ThisIssue:
            card(kAdmission, kItem, kSlip, -kAsked, -kAskedAmount, kMemo);
            break;
        case MemoOnCard::AnotherItem:
            card(kAdmission, QStringLiteral("RQMED02"), QStringLiteral("RQ-7002"), -1, -5, kMemo);
            break;
        case MemoOnCard::AnotherAdmission:
            card(kOther, kItem, QStringLiteral("RQ-7003"), -1, -5, kMemo);
            break;
        }
    }

    void card(const QString &admission, const QString &item, const QString &slip, int quantity, int amount,
              const QString &memo)
    {
        conn().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, ItemID, Quantity, TransDate, IDNum, Amount, "
                                      "RevenueID, TransType, QuantityRec, CreditMemoNum) "
                                      "VALUES (?, ?, ?, '2026-12-13 08:00:00', ?, ?, 'PH', ?, 0, ?)"),
                       {slip, item, quantity, admission, amount, quantity > 0 ? QStringLiteral("I") : QStringLiteral("C"),
                        memo.isEmpty() ? db::Param(db::Null) : db::Param(memo)});
    }

    void askReturn()
    {
        conn().execute(QStringLiteral("INSERT INTO INVENTORY..TBPHARMACOMMUNICATION (IDNum, RevenueID, ItemID, QtyIssued, "
                                      "QtyReturned, Amount, ChargeSlip, CreditMemo, RequestDate, RecordStatus) "
                                      "VALUES (?, 'PC', ?, ?, ?, ?, ?, ?, '2026-12-13 09:00:00', ?)"),
                       {kAdmission, kItem, kIssued, kAsked, kAskedAmount, kSlip, kMemo,
                        GetParam().status ? db::Param(GetParam().status) : db::Param(db::Null)});
    }

    // The program's own reading of the request.
    bool openByProgram()
    {
        return conn()
                   .open(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..TBPHARMACOMMUNICATION CR WHERE CR.IDNum = ? "
                                        "AND CR.CreditMemo = ? AND ")
                             + pharmacy::openReturnRequestCondition(),
                         {kAdmission, kMemo})
                   .integer(0)
               > 0;
    }

    // What each procedure reads of the issue; the request, while open, takes
    // its quantity (or amount) off the first three.
    struct Reading {
        db::Decimal unused, posted, amount;
        QString listed;  // its status in the list of requests; "" when not listed
    };
    Reading read()
    {
        Reading r;
        r.unused = conn()
                       .callProcedure(QStringLiteral("STATION..Check_NotAdministeredMeds"), {kAdmission, kItem, QStringLiteral("2")})
                       .number(QStringLiteral("Unused"));
        for (db::Recordset rs = conn().callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatientMedicines"), {kAdmission});
             !rs.eof(); rs.moveNext())
            if (rs.text(QStringLiteral("Code")) == kItem)
                r.posted += rs.number(QStringLiteral("Qty"));
        r.amount = conn()
                       .callProcedure(QStringLiteral("STATION..sp_VerifyNWX_Charges"),
                                      {kAdmission, kItem, kSlip, QStringLiteral("PH")})
                       .number(QStringLiteral("Amount"));
        for (db::Recordset rs = conn().callProcedure(QStringLiteral("STATION..LoadPendingReturnedItems"), {kAdmission});
             !rs.eof(); rs.moveNext())
            if (rs.text(QStringLiteral("Credit Memo")) == kMemo)
                r.listed = rs.text(QStringLiteral("Status"));
        return r;
    }
};

TEST_P(ReturnRequestRuleTest, ProceduresReadTheProgramsRule)
{
    const Case &c = GetParam();
    const Reading before = read();
    askReturn();
    const bool open = openByProgram();
    ASSERT_EQ(open, c.open);

    const Reading after = read();
    // What the request took off a reading, and what it should while open.
    const auto takenOff = [](const db::Decimal &from, const db::Decimal &to) {
        return (from - to).toPlainString().toStdString();
    };
    const std::string quantity = open ? std::to_string(kAsked) : "0", amount = open ? std::to_string(kAskedAmount) : "0";
    EXPECT_EQ(takenOff(before.unused, after.unused), quantity) << "Check_NotAdministeredMeds";
    EXPECT_EQ(takenOff(before.posted, after.posted), quantity) << "sp_Nurse_GetPatientMedicines";
    EXPECT_EQ(takenOff(before.amount, after.amount), amount) << "sp_VerifyNWX_Charges";
    // The list shows every request the pharmacy has had, but no return the
    // ward posted itself; "PENDING" exactly while it is open.
    EXPECT_EQ(after.listed == QLatin1String("PENDING"), open) << "LoadPendingReturnedItems: " << after.listed.toStdString();
    EXPECT_EQ(after.listed.isEmpty(), !open && QString::fromLatin1(c.status ? c.status : "").trimmed().isEmpty())
        << "LoadPendingReturnedItems: " << after.listed.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ReturnRequestRuleTest,
    ::testing::Values(Case{"NoStatus", nullptr, MemoOnCard::Nowhere, true},
                      Case{"BlankStatus", " ", MemoOnCard::Nowhere, true},
                      Case{"PostedByTheWard", nullptr, MemoOnCard::ThisIssue, false},
                      Case{"MemoOnAnotherItem", nullptr, MemoOnCard::AnotherItem, true},
                      Case{"MemoOnAnotherAdmission", nullptr, MemoOnCard::AnotherAdmission, true},
                      Case{"Revoked", "R", MemoOnCard::Nowhere, false},
                      Case{"Processed", "P", MemoOnCard::Nowhere, false},
                      Case{"ProcessedAndOnTheCard", "P", MemoOnCard::ThisIssue, false}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

} // namespace
