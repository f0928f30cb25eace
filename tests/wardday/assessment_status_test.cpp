#include "WardFixture.h"

#include "assessments/frmAssessmentClinical.h"
#include "assessments/frmAssessmentEntry.h"
#include "assessments/frmCashAssessment.h"
#include "patients/PatientContext.h"

using testsupport::WardTest;

namespace {

// An assessment's state, as every window that lists assessments shows it:
// the cashier's processing and a revocation are read from one column, so a
// window never calls paid what another calls open. The assessments are laid
// with billing's RecordStatus saying the opposite, so that a list reading
// that column instead shows it.
class AssessmentStatusTest : public WardTest {
protected:
    void TearDown() override
    {
        delete frmCashAssessment::instance();
        WardTest::TearDown();
    }

    // One assessment line of the cash-basis patient and, the same, of the
    // walk-ins.
    void lay(const QString &refnum, const char *status, const char *recordStatus)
    {
        for (const char *idNum : {"261103", "CASH"})
            wardDb().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (Refnum, IDNum, RevenueID, ItemID, "
                                            "Quantity, Amount, TransDate, RecordStatus, Status, HospNum, PatientName, "
                                            "UserID) VALUES (?, ?, 'LB', 'CBC', 1, 350, GETDATE(), ?, ?, '104213', "
                                            "'BAUTISTA, ANA MARIE', 'SNURSE')"),
                             {refnum, QString::fromLatin1(idNum), orNull(recordStatus), orNull(status)});
    }

    static db::Param orNull(const char *text) { return text ? db::Param(text) : db::Param(db::Null); }

    // The status cell of an assessment in a list, "(not listed)" when no row
    // holds its number.
    static QString statusIn(const ui::FlexGrid &list, int refCol, const QString &refnum)
    {
        for (int r = 1; r < list.rows(); ++r)
            if (list.textMatrix(r, refCol).trimmed() == refnum)
                return list.textMatrix(r, 11).trimmed();
        return QStringLiteral("(not listed)");
    }
};

} // namespace

TEST_F(AssessmentStatusTest, EveryListShowsTheCashiersProcessingFromOneColumn)
{
    struct State {
        const char *refnum;
        const char *status, *recordStatus;
    } states[] = {
        {"ST-GIVEN", "Given", nullptr},
        {"ST-OPEN", nullptr, "P"},
        {"ST-REVOKED", "REVOKED", "P"},
    };
    for (const State &s : states)
        lay(QLatin1String(s.refnum), s.status, s.recordStatus);
    // The seed's own: processed by the cashier, RecordStatus another letter.
    wardDb().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = 'A' WHERE Refnum = 'WX000391'"));

    signIn(QStringLiteral("CNURSE"));
    frmFinal *chart = openChart(QStringLiteral("104213"), QStringLiteral("261103"));
    chart->cmdNextPatient_Click(frmFinal::btnCashAssessment);
    frmCashAssessment *cash = frmCashAssessment::instance();
    ASSERT_NE(cash, nullptr) << boxes.texts().join('\n').toStdString();
    cash->Get_Charges();

    patients::ChartLaunch launch;
    launch.windowName = QStringLiteral("frmAssessmentClinical");
    launch.header.txtId = QStringLiteral("261103");
    launch.header.txtPno = QStringLiteral("104213");
    launch.header.txtPatient = QStringLiteral("BAUTISTA, ANA MARIE");
    frmAssessmentClinical clinical(launch, ChartPatientContext());
    clinical.Get_Charges();

    frmAssessmentEntry walkIn;
    walkIn.Get_Charges();

    struct Window {
        const char *name;
        const ui::FlexGrid *list;
        int refCol;
        const char *given, *open, *revoked;
    } windows[] = {
        {"Cash Assessment Entry", cash->assessmentList(), 1, "Given", "", "REVOKED"},
        {"Assessment Entry For Clinical Departments", clinical.statusList(), 1, "Given", "", "REVOKED"},
        {"walk-in Assessment Entry", walkIn.assessmentList(), 1, "Given", "", "REVOKED"},
        {"the chart's List of Assessment Entered", grid(*chart, "mshflexList"), 3, "PAID", "UNPAID", "REVOKED"},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.name);
        ASSERT_NE(w.list, nullptr);
        EXPECT_EQ(statusIn(*w.list, w.refCol, QStringLiteral("ST-GIVEN")), QLatin1String(w.given));
        EXPECT_EQ(statusIn(*w.list, w.refCol, QStringLiteral("ST-OPEN")), QLatin1String(w.open));
        EXPECT_EQ(statusIn(*w.list, w.refCol, QStringLiteral("ST-REVOKED")), QLatin1String(w.revoked));
        if (w.list != walkIn.assessmentList())
            EXPECT_EQ(statusIn(*w.list, w.refCol, QStringLiteral("WX000391")), QLatin1String(w.given));
    }
}
