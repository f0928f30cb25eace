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
        // the nurses' log book only the ward's own postings. An issue's
        // quantity is what the patient had of it, as Entry for Administered
        // Medicines posts it: what came back on its slip (returned or
        // revoked) or waits at the pharmacy to come back is taken off, from
        // the slip's issues in their order, each giving at most what was not
        // given or kept of it; an issue with nothing left is not listed.
        return conn.open(QStringLiteral(
        "SELECT D.TransDate, ISNULL(I.ItemName, D.ItemID) AS [Drug Name], D.Dosage, "
        "       D.Posted - CASE WHEN D.Back - D.TakenBefore <= 0 THEN 0 "
        "                       WHEN D.Back - D.TakenBefore < D.LeftOf THEN D.Back - D.TakenBefore "
        "                       ELSE D.LeftOf END AS Quantity "
        "FROM (SELECT S.TransDate, S.SequenceNumber, S.Refnum, S.ItemID, ISNULL(S.DosageID, '') AS Dosage, "
        "             S.Quantity AS Posted, "
        "             ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A "
        "                     WHERE A.IDNum = S.IDNum AND A.ItemID = S.ItemID "
        "                       AND A.RequestNum = CAST(S.SequenceNumber AS varchar(20))), 0) AS Given, "
        "             ISNULL((SELECT SUM(N.QuantityRec) FROM STATION..tbNursePatientMedicines N "
        "                     WHERE N.SequenceNumber = S.SequenceNumber), 0) AS FromPatient, "
        "             ISNULL(S.QuantityRec, 0) AS Unused, "
        "             CASE WHEN S.Quantity - ISNULL(S.QuantityRec, 0) "
        "                       - ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A "
        "                                 WHERE A.IDNum = S.IDNum AND A.ItemID = S.ItemID "
        "                                   AND A.RequestNum = CAST(S.SequenceNumber AS varchar(20))), 0) > 0 "
        "                  THEN S.Quantity - ISNULL(S.QuantityRec, 0) "
        "                       - ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A "
        "                                 WHERE A.IDNum = S.IDNum AND A.ItemID = S.ItemID "
        "                                   AND A.RequestNum = CAST(S.SequenceNumber AS varchar(20))), 0) "
        "                  ELSE 0 END AS LeftOf, "
        "             ISNULL((SELECT -SUM(B.Quantity) FROM INVENTORY..tbInvStockcard B "
        "                     WHERE B.IDNum = S.IDNum AND B.ItemID = S.ItemID AND B.Refnum = S.Refnum AND B.Quantity < 0), 0) "
        "             + ISNULL((SELECT SUM(CR.QtyReturned) FROM INVENTORY..TBPHARMACOMMUNICATION CR "
        "                       WHERE CR.IDNum = S.IDNum AND CR.ItemID = S.ItemID AND CR.ChargeSlip = S.Refnum "
        "                         AND ISNULL(CR.RecordStatus, '') = '' "
        "                         AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvStockcard SC "
        "                                         WHERE SC.IDNum = CR.IDNum AND SC.ItemID = CR.ItemID "
        "                                           AND SC.CreditMemoNum = CR.CreditMemo)), 0) AS Back, "
        "             ISNULL((SELECT SUM(CASE WHEN P.Quantity - ISNULL(P.QuantityRec, 0) "
        "                                          - ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A "
        "                                                    WHERE A.IDNum = P.IDNum AND A.ItemID = P.ItemID "
        "                                                      AND A.RequestNum = CAST(P.SequenceNumber AS varchar(20))), 0) > 0 "
        "                                     THEN P.Quantity - ISNULL(P.QuantityRec, 0) "
        "                                          - ISNULL((SELECT SUM(A.Quantity) FROM STATION..tbNurse_AdministeredMedicines A "
        "                                                    WHERE A.IDNum = P.IDNum AND A.ItemID = P.ItemID "
        "                                                      AND A.RequestNum = CAST(P.SequenceNumber AS varchar(20))), 0) "
        "                                     ELSE 0 END) "
        "                     FROM INVENTORY..tbInvStockcard P "
        "                     WHERE P.IDNum = S.IDNum AND P.ItemID = S.ItemID AND P.Refnum = S.Refnum "
        "                       AND P.RevenueID = 'PH' AND P.Quantity > 0 AND P.SequenceNumber < S.SequenceNumber), 0) AS TakenBefore "
        "      FROM INVENTORY..tbInvStockcard S "
        "      WHERE S.IDNum = ? AND S.RevenueID = 'PH' AND S.Quantity > 0) D "
        "LEFT OUTER JOIN INVENTORY..tbInvMaster I ON I.ItemID = D.ItemID "
        "WHERE D.Posted - CASE WHEN D.Back - D.TakenBefore <= 0 THEN 0 "
        "             WHEN D.Back - D.TakenBefore < D.LeftOf THEN D.Back - D.TakenBefore "
        "             ELSE D.LeftOf END > 0 "
        "ORDER BY D.TransDate, D.SequenceNumber"),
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
