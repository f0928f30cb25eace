#include "../shell/ShellFixture.h"

#include "platform/db/Connection.h"
#include "shell/Session.h"

using testsupport::ShellTest;

namespace {

class WardDatabase : public ShellTest {
protected:
    db::Connection &c() { return gSession->sqlConnection(); }
    db::Recordset list(const QString &type, const QString &last = {}, const QString &hosp = {},
                       const QString &adm = {})
    {
        return c().callProcedure(QStringLiteral("STATION..sp_Get_NWX_PatientList"), {type, last, hosp, adm});
    }
    QStringList admissions(const db::Recordset &rs)
    {
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.at(r, 1).toString();
        return out;
    }
};

TEST_F(WardDatabase, TheWardListHoldsItsAcknowledgedPatientsAndVisits)
{
    const db::Recordset rs = list(QStringLiteral("C"));
    EXPECT_GE(rs.recordCount(), 30);
    const QStringList ids = admissions(rs);
    EXPECT_TRUE(ids.contains(QStringLiteral("261101")));
    EXPECT_TRUE(ids.contains(QStringLiteral("45001B")));
    // Waiting for acknowledgement, of another ward, and long billed: not listed.
    for (const char *absent : {"261140", "261150", "260901"})
        EXPECT_FALSE(ids.contains(QLatin1String(absent))) << absent;
    // Discharged but not yet billed stays on the ward's list.
    EXPECT_TRUE(ids.contains(QStringLiteral("261160")));
    EXPECT_GT(list(QStringLiteral("A")).recordCount(), rs.recordCount());
}

TEST_F(WardDatabase, SearchCriteriaArePrefixesMatchedLiterally)
{
    struct Case {
        const char *last, *hosp, *adm;
        int expected;
    } cases[] = {
        {"SANT", "", "", 2},       // SANTOS, SANTIAGO
        {"santos", "", "", 1},
        {"", "10421", "", -1},     // many
        {"", "", "261101", 1},
        {"%", "", "", 0},
        {"_ANTOS", "", "", 0},
        {"[S]", "", "", 0},
        {"O'", "", "", 0},
        {"'; DROP TABLE x; --", "", "", 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.last);
        const int n = list(QStringLiteral("C"), QString::fromUtf8(k.last), QString::fromUtf8(k.hosp),
                           QString::fromUtf8(k.adm))
                          .recordCount();
        if (k.expected < 0)
            EXPECT_GT(n, 5);
        else
            EXPECT_EQ(n, k.expected);
    }
}

// The cash-basis note names each department billing placed on cash basis,
// and is the bare heading for an admission that has none (with or without a
// row of flags); a visit has no note.
TEST_F(WardDatabase, TheCashBasisNoteNamesTheDepartmentsOnCashBasis)
{
    const db::Recordset rs = list(QStringLiteral("A"));
    ASSERT_GT(rs.recordCount(), 30);
    int flagged = 0;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString id = rs.at(r, 1).toString();
        const QString note = rs.at(r, 7).toString();
        SCOPED_TRACE(id.toStdString());
        const bool visit = c().open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?"), {id})
                               .integer(0)
            > 0;
        if (visit) {
            EXPECT_EQ(note, "");
            continue;
        }
        if (rs.at(r, 6).toLongLong() == 1) {
            ++flagged;
            EXPECT_TRUE(note.startsWith("CASH BASIS: ") && note.endsWith(",")) << note.toStdString();
        } else {
            EXPECT_EQ(note, "CASH BASIS:");
        }
    }
    EXPECT_GT(flagged, 0);
    const db::Recordset one = list(QStringLiteral("A"), {}, {}, QStringLiteral("261103"));
    ASSERT_EQ(one.recordCount(), 1);
    EXPECT_EQ(one.at(0, 7).toString(), "CASH BASIS: WARD CHARGES, LABORATORY,");
}

} // namespace

namespace {

// The site is compared trimmed on both sides and without case, as the
// program compares it: " zaq " runs the second ward.
TEST_F(WardDatabase, TheSecondWardsSiteIsReadTrimmedAndWithoutCase)
{
    for (const char *site : {"ZAQ", " zaq ", "zaq"}) {
        SCOPED_TRACE(site);
        conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = ?"), {QString::fromLatin1(site)});
        const QStringList ids = admissions(list(QStringLiteral("C")));
        EXPECT_TRUE(ids.contains(QStringLiteral("261150")));   // the second ward's patient
        EXPECT_FALSE(ids.contains(QStringLiteral("261101")));  // Nexwald's
    }
}

} // namespace
