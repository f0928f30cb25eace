#include "ReportFixture.h"

#include "shell/report/ReportEngine.h"

#include <QRegularExpression>

using testsupport::ReportTest;

namespace {

class ReportStayDoctorsTest : public ReportTest {};

// The value printed after a label of the clinical summary, up to the next
// label.
QString valueAfter(const QString &text, const QString &label, const QString &next)
{
    const qsizetype at = text.indexOf(label);
    const qsizetype end = text.indexOf(next, at);
    if (at < 0 || end < 0)
        return QStringLiteral("<not printed>");
    return text.mid(at + label.size(), end - at - label.size()).simplified();
}

} // namespace

// The clinical summary names the doctors a stay has and prints an empty
// value for one it has not: a visit has no admitting doctor (never a lone
// comma), an admission whose doctor is not on the doctors' list neither.
TEST_F(ReportStayDoctorsTest, TheClinicalSummaryPrintsNoCommaForADoctorTheStayHasNot)
{
    gSession->sqlConnection().execute(
        QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmittingDr = 'NOSUCHDR' WHERE IDNum = '261101'"));
    const struct {
        const char *stay;
        const char *attending, *admitting;
    } cases[] = {
        {"45002B", "Aquino, Rafael", ""},
        {"261116", nullptr, nullptr},  // both named: a name with its comma
        {"261101", "Santiago, Emilio", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stay);
        OpenCrystalReport(reportTemplatePath(QStringLiteral("Clinical_Summary.RPT")),
                          {QString::fromLatin1(c.stay), gHospitalAddress});
        const QString text = report::renderToText(gReport);
        const QString attending = valueAfter(text, QStringLiteral("Attending Physician:"), QStringLiteral("Admitting Doctor:"));
        const QString admitting = valueAfter(text, QStringLiteral("Admitting Doctor:"), QStringLiteral("Admitting Diagnosis:"));
        if (c.attending) {
            EXPECT_TRUE(attending.startsWith(QLatin1String(c.attending))) << attending.toStdString();
            EXPECT_EQ(admitting, QLatin1String(c.admitting));
        } else {
            EXPECT_TRUE(attending.contains(QRegularExpression(QStringLiteral("^\\w+, \\w+")))) << attending.toStdString();
            EXPECT_TRUE(admitting.contains(QRegularExpression(QStringLiteral("^\\w+, \\w+")))) << admitting.toStdString();
        }
    }
}
