#include "chart/Confinement.h"

#include "platform/db/Connection.h"
#include "platform/text/RtfText.h"
#include "shell/Components.h"
#include "shell/Session.h"

#include <memory>

namespace chartrecords {

namespace {

db::Connection &connectionOf(const components::OutsideComponent &c)
{
    if (!c.connection())
        throw db::DbError(QStringLiteral("The confinement component has no connection."));
    return *c.connection();
}

} // namespace

db::Recordset clsConfinement::GetConfinementPeriod(const QString &hospitalNumber, const QDateTime &admissionDate)
{
    return connectionOf(*this).open(
        QStringLiteral("SELECT IDNum AS [Admision No.], AdmDate AS [Admision Date/Time], DcrDate AS [Discharged Date/Time], "
                       "RoomID AS Room FROM ("
                       " SELECT IDNum, AdmDate, DcrDate, RoomID FROM PATIENT_DATA..tbPatient WHERE HospNum = ? AND AdmDate <= ?"
                       " UNION ALL"
                       " SELECT IDNum, AdmDate, DcrDate, RoomID FROM PATIENT_DATA..tbOutPatient WHERE HospNum = ? AND AdmDate <= ?"
                       ") C ORDER BY AdmDate DESC, IDNum DESC"),
        {hospitalNumber.trimmed(), admissionDate, hospitalNumber.trimmed(), admissionDate});
}

db::Recordset clsConfinementResults::GetConfinementResults(const QString &admissionId, const QString &kind)
{
    db::Connection &conn = connectionOf(*this);
    const QString k = kind.trimmed();
    if (k == QLatin1String("1")) {
        // What the pharmacy issued to the confinement, one line per issue as
        // the medication sheet lists it: the stock card holds every issue,
        // the nurses' log book only the ward's own postings.
        return conn.open(QStringLiteral("SELECT S.TransDate, ISNULL(I.ItemName, S.ItemID) AS [Drug Name], "
                                        "ISNULL(S.DosageID, '') AS Dosage, S.Quantity "
                                        "FROM INVENTORY..tbInvStockcard S "
                                        "LEFT OUTER JOIN INVENTORY..tbInvMaster I ON I.ItemID = S.ItemID "
                                        "WHERE S.IDNum = ? AND S.RevenueID = 'PH' AND S.Quantity > 0 "
                                        "ORDER BY S.TransDate, S.SequenceNumber"),
                         {admissionId.trimmed()});
    }
    const QString table = k == QLatin1String("2")   ? QStringLiteral("RADIOLOGY..tbXRResult")
                          : k == QLatin1String("3") ? QStringLiteral("RADIOLOGY..tbUlResult")
                          : k == QLatin1String("4") ? QStringLiteral("RADIOLOGY..tbCTResult")
                                                    : QString();
    if (table.isEmpty())
        return db::Recordset();
    const db::Recordset rows = conn.open(
        QStringLiteral("SELECT ExamName, ResultDate, Interpretation FROM %1 WHERE IDNum = ? ORDER BY ResultDate, Requestnum")
            .arg(table),
        {admissionId.trimmed()});
    db::Recordset out(QStringList{QStringLiteral("Examination"), QStringLiteral("Exam. Date"),
                                  QStringLiteral("Interpretation")});
    for (int r = 0; r < rows.recordCount(); ++r)
        out.appendRow({rows.at(r, 0), rows.at(r, 1),
                       text::rtfToPlainText(db::Recordset::valueToText(rows.at(r, 2)))});
    return out;
}

clsConfinement &confinement()
{
    if (auto *own = dynamic_cast<clsConfinement *>(gConfinement.get())) {
        if (!own->connection())
            own->InitConnection(shell::connection());
        return *own;
    }
    static std::unique_ptr<clsConfinement> local;
    if (!local)
        local = std::make_unique<clsConfinement>();
    local->InitConnection(shell::connection());
    return *local;
}

clsConfinementResults &confinementResults()
{
    if (auto *own = dynamic_cast<clsConfinementResults *>(gConfinementResults.get())) {
        if (!own->connection())
            own->InitConnection(shell::connection());
        return *own;
    }
    static std::unique_ptr<clsConfinementResults> local;
    if (!local)
        local = std::make_unique<clsConfinementResults>();
    local->InitConnection(shell::connection());
    return *local;
}

} // namespace chartrecords
