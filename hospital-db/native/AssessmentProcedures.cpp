#include "native/NativeProcedures.h"

#include "platform/db/DemoConnection.h"

namespace hospitaldb {

namespace {

// An assessment's state is what the cashier's application and a revocation
// write into Status ('Given' once processed, 'REVOKED'; empty while open),
// the column every assessment list reads; RecordStatus belongs to billing's
// own work and says nothing of it. The clinical window shows the text as it
// is, the chart's list in words of its own drawn from the same column.
const QLatin1String kStatusText("IFNULL(A.Status, '')");

QString paidWords()
{
    return QStringLiteral("CASE %1 WHEN 'Given' THEN 'PAID' WHEN 'REVOKED' THEN 'REVOKED' ELSE 'UNPAID' END")
        .arg(kStatusText);
}

} // namespace

// STATION..sp_Nurse_Clinical_AssessmentStatus: the cash assessments of an
// admission, newest first. With one argument the chart's Nurses Activity
// list (11 columns); with 'WX' the clinical assessment window's list (12
// columns, one row per line, the remarks last). Two result shapes from one
// procedure, which a single SELECT cannot give.
void registerClinicalAssessmentStatus(db::ProcedureCatalog &catalog)
{
    db::EmulatedProcedure p;
    p.fullName = QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus");
    db::ProcedureParameter id;
    id.name = QStringLiteral("IDNum");
    id.type = QStringLiteral("varchar");
    db::ProcedureParameter mode;
    mode.name = QStringLiteral("Mode");
    mode.type = QStringLiteral("varchar");
    mode.hasDefault = true;
    mode.defaultValue = QString();
    p.parameters << id << mode;
    p.native = [](db::DemoConnection &conn, const QList<QVariant> &a) {
        const QString idNum = a.value(0).toString();
        if (a.value(1).toString().trimmed().compare(QLatin1String("WX"), Qt::CaseInsensitive) == 0)
            return conn.runNative(
                QStringLiteral("SELECT A.Refnum AS RefID, A.IDNum, A.RevenueID, A.ItemID, "
                               "IFNULL(R.ItemName, A.RevenueID) AS Department, A.Refnum AS AssessNum, A.Quantity, "
                               "A.Amount, A.TransDate, A.UserID, %1 AS Status, "
                               "IFNULL(A.Remarks, '') AS Remarks "
                               "FROM BILLING__tbCashAssessment A "
                               "LEFT OUTER JOIN BUILD_FILE__tbCoRevenueCode R ON R.RevenueID = A.RevenueID "
                               "WHERE A.IDNum = ? ORDER BY A.TransDate DESC, A.Refnum DESC")
                    .arg(kStatusText),
                {idNum});
        return conn.runNative(
            QStringLiteral("SELECT A.IDNum, A.RevenueID, A.Refnum AS [Ref. No.], A.ItemID, A.Amount, A.Quantity, "
                           "A.TransDate, IFNULL(R.ItemName, A.RevenueID) AS [Department], "
                           "strftime('%m/%d/%Y', A.TransDate) AS [Date], A.RecordStatus, "
                           "%1 AS [Status] "
                           "FROM BILLING__tbCashAssessment A "
                           "LEFT OUTER JOIN BUILD_FILE__tbCoRevenueCode R ON R.RevenueID = A.RevenueID "
                           "WHERE A.IDNum = ? ORDER BY A.TransDate DESC")
                .arg(paidWords()),
            {idNum});
    };
    catalog.add(std::move(p));
}

} // namespace hospitaldb
