// The demo database's medicine procedures answer what the program's own rule
// of what is left of an issue answers: the administered-medicines list
// (sp_Nurse_GetPatientMedicines) and the request entry's check of medicines
// not given (Check_NotAdministeredMeds), so that what the nurse sees and
// what a save accepts cannot disagree. Neither writes: both read the medicine
// lines table as it is, as the hospital's do.
#include "charges/IssueLeft.h"
#include "platform/db/DemoConnection.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <vector>

using testsupport::DemoDbTest;

namespace {

const QString kAdmission = QStringLiteral("MP0001");
const QString kItem = QStringLiteral("MPMED01");

// One stock-card movement of the item: an issue ("I", with or without its
// medicine line, the doses given under the line's request number, what the
// patient brought and what is kept unused) or something coming back ("C" a
// return, "D" a revocation, negative).
struct Movement {
    const char *slip;
    int quantity;
    const char *type;
    bool line = true;
    int given = 0;
    int fromPatient = 0;
    int kept = 0;
};

struct Row {
    int qty, administered;
};

struct Case {
    const char *name;
    std::vector<Movement> movements;
    std::vector<Row> list;  // the issues' rows, in the order of the stock card
    int leftToGive;         // Check_NotAdministeredMeds's Unused
};

std::ostream &operator<<(std::ostream &os, const Case &c) { return os << c.name; }

const Case kCases[] = {
    {"a return shared over the two lines of one slip",
     {{"MP-1", 5, "I", true, 4}, {"MP-1", 5, "I"}, {"MP-1", -3, "C"}},
     {{4, 4}, {3, 0}},
     3},
    // What came back of a slip beyond what its lines had left takes nothing
    // of the item's other slips.
    {"a revocation of more than a slip had left",
     {{"MP-1", 5, "I", true, 3}, {"MP-1", -5, "D"}, {"MP-2", 4, "I"}},
     {{3, 3}, {4, 0}},
     4},
    // The lists read the lines table: an issue without its line is neither
    // listed nor counted until the line is written.
    {"an issue whose medicine line is not written yet", {{"MP-1", 6, "I", false}}, {}, 0},
    {"an issue with its line beside one without", {{"MP-1", 6, "I", true, 2}, {"MP-2", 4, "I", false}}, {{6, 2}}, 4},
    {"what the patient brought and what is kept unused", {{"MP-1", 6, "I", true, 2, 1, 1}}, {{6, 2}}, 2},
};

class MedicineProceduresTest : public DemoDbTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        for (const Movement &m : GetParam().movements)
            add(m);
    }

    void add(const Movement &m)
    {
        conn().execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, ItemID, Quantity, TransDate, IDNum, "
                                      "Amount, RevenueID, TransType, QuantityRec) "
                                      "VALUES (?, ?, ?, '2026-12-13 08:00:00', ?, ?, 'PH', ?, ?)"),
                       {QString::fromLatin1(m.slip), kItem, m.quantity, kAdmission, m.quantity * 5, QString::fromLatin1(m.type),
                        m.kept});
        if (m.quantity <= 0)
            return;
        const QString sequence = conn().open(QStringLiteral("SELECT MAX(SequenceNumber) FROM INVENTORY..tbInvStockcard")).text(0);
        m_sequences << sequence;
        if (m.line)
            conn().execute(QStringLiteral("INSERT INTO STATION..tbNursePatientMedicines (IDNum, ItemID, RequestNum, "
                                          "SequenceNumber, RefNum, QuantityPosted, QuantityRec) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {kAdmission, kItem, sequence, sequence.toLongLong(), QString::fromLatin1(m.slip), m.quantity,
                            m.fromPatient});
        if (m.given > 0)
            conn().execute(QStringLiteral("INSERT INTO STATION..tbNurse_AdministeredMedicines (IDNum, ItemID, Quantity, "
                                          "RequestNum, DateAdministered, AdministeredBy, EnteredBy, TransRequestNum, Remarks, "
                                          "DateEntered) VALUES (?, ?, ?, ?, '2026-12-13 09:00:00', 'SNURSE', 'SNURSE', ?, '', "
                                          "'2026-12-13 09:00:00')"),
                           {kAdmission, kItem, m.given, sequence, QString::fromLatin1(m.slip)});
    }

    int medicineLines()
    {
        return conn().open(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePatientMedicines")).integer(0);
    }

    QStringList m_sequences;  // of the issues, in their order
};

TEST_P(MedicineProceduresTest, AnswerWhatTheProgramsRuleAnswers)
{
    const Case &c = GetParam();
    const int lines = medicineLines();

    const db::Recordset list = conn().callProcedure(QStringLiteral("STATION..sp_Nurse_GetPatientMedicines"), {kAdmission});
    ASSERT_EQ(list.recordCount(), int(c.list.size()));
    const charges::IssuesLeft rule(conn(), kAdmission);
    for (int r = 0; r < list.recordCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(list.at(r, 0).toString(), kItem);
        EXPECT_EQ(db::Recordset::valueToText(list.at(r, 3)).toStdString(), std::to_string(c.list[size_t(r)].qty));
        EXPECT_EQ(db::Recordset::valueToText(list.at(r, 4)).toStdString(), std::to_string(c.list[size_t(r)].administered));
        // The line's request number and its issue.
        EXPECT_EQ(db::Recordset::valueToText(list.at(r, 5)), m_sequences.value(r));
        EXPECT_EQ(db::Recordset::valueToText(list.at(r, 9)), m_sequences.value(r));
        // The same issue as the program's rule works it out.
        for (const charges::IssuedLine &l : rule.lines())
            if (QString::number(l.sequence) == m_sequences.value(r)) {
                EXPECT_EQ(db::Recordset::valueToDecimal(list.at(r, 3)), l.had());
                EXPECT_EQ(db::Recordset::valueToDecimal(list.at(r, 4)), l.given);
            }
    }

    // The medicine's transactions: every issue, line or none, in the order
    // of the stock card, each with the doses given on its own line (two
    // issues of one slip are two issues).
    const db::Recordset transactions = conn().callProcedure(
        QStringLiteral("STATION..sp_Nurse_Get_Patient_Administered_Medicines_PerItem"), {kAdmission, kItem});
    ASSERT_EQ(transactions.recordCount(), int(m_sequences.size()));
    for (int r = 0; r < transactions.recordCount(); ++r) {
        SCOPED_TRACE(testing::Message() << "transaction " << r);
        const charges::IssuedLine *issue = nullptr;
        for (const charges::IssuedLine &l : rule.lines())
            if (QString::number(l.sequence) == m_sequences.value(r))
                issue = &l;
        ASSERT_NE(issue, nullptr);
        EXPECT_EQ(db::Recordset::valueToDecimal(transactions.at(r, 3)), issue->issued);
        EXPECT_EQ(db::Recordset::valueToDecimal(transactions.at(r, 4)).toPlainString().toStdString(),
                  issue->given.toPlainString().toStdString());
    }

    const db::Recordset check = conn().callProcedure(QStringLiteral("STATION..Check_NotAdministeredMeds"),
                                                     {kAdmission, kItem, QStringLiteral("2")});
    ASSERT_EQ(check.recordCount(), 1);
    EXPECT_EQ(check.number(QStringLiteral("Unused")).toPlainString().toStdString(), std::to_string(c.leftToGive));
    EXPECT_EQ(check.number(QStringLiteral("Unused")), charges::medicineLeftToGive(conn(), kAdmission, kItem));

    EXPECT_EQ(medicineLines(), lines) << "reading wrote medicine lines";
}

INSTANTIATE_TEST_SUITE_P(Issues, MedicineProceduresTest, ::testing::ValuesIn(kCases));

} // namespace
