/*
 * Reads a patient's confinements, and the medicines and examination results of one confinement,
 * from the hospital's databases. Both components query through the connection they were given by
 * InitConnection. The two accessors at the end choose the instance to use and see that it has a
 * connection, so callers go through them rather than create a component themselves.
 */
#include "chart/Confinement.h"

#include "charges/IssueLeft.h"
#include "platform/db/Connection.h"
#include "platform/text/RtfText.h"
#include "shell/Components.h"
#include "shell/Session.h"

#include <memory>

namespace chartrecords {

namespace {

db::Connection &connectionOf(const components::OutsideComponent &c)
{
    // A component whose InitConnection has not run ends in a DbError here instead of dereferencing
    // a null pointer.
    if (!c.connection())
        throw db::DbError(QStringLiteral("The confinement component has no connection."));
    return *c.connection();
}

} // namespace

db::Recordset clsConfinement::GetConfinementPeriod(const QString &hospitalNumber, const QDateTime &admissionDate)
{
    // Placeholders are filled by position, so number and date are given twice, once for each half
    // of the union. The summary page also reads the columns by position, so their order must stay.
    // IDNum settles the order of stays with the same admission date.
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
        // What the pharmacy issued to the confinement as the patient had
        // it, one line per issue, as the printed summary and the medication
        // sheet list it.
        const db::Recordset had = charges::medicinesHad(conn, admissionId);
        db::Recordset out(QStringList{QStringLiteral("TransDate"), QStringLiteral("Drug Name"), QStringLiteral("Dosage"),
                                      QStringLiteral("Quantity")});
        const int date = had.columnIndex(QStringLiteral("TransDate"));
        const int name = had.columnIndex(QStringLiteral("DrugName"));
        const int dosage = had.columnIndex(QStringLiteral("Dosage"));
        const int quantity = had.columnIndex(QStringLiteral("Quantity"));
        // Each field is copied as it is held, so that no date is converted
        // until the grid reads it.
        out.reserve(had.recordCount());
        // One field is appended per call, so the inner order must be that of the headings of out,
        // or values would land under the wrong name.
        for (int r = 0; r < had.recordCount(); ++r)
            for (const int column : {date, name, dosage, quantity})
                out.appendFieldOf(had, r, column);
        return out;
    }
    const QString table = k == QLatin1String("2")   ? QStringLiteral("RADIOLOGY..tbXRResult")
                          : k == QLatin1String("3") ? QStringLiteral("RADIOLOGY..tbUlResult")
                          : k == QLatin1String("4") ? QStringLiteral("RADIOLOGY..tbCTResult")
                                                    : QString();
    // An unknown kind gives a set without columns or rows, and no query is run.
    if (table.isEmpty())
        return db::Recordset();
    // A table name cannot be a bound parameter, so arg inserts it from the three literals above;
    // the admission number is bound.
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
    // The cast gives null when the global is empty or holds another class, and the local instance
    // below serves instead.
    if (auto *own = dynamic_cast<clsConfinement *>(gConfinement.get())) {
        if (!own->connection())
            own->InitConnection(shell::connection());
        return *own;
    }
    static std::unique_ptr<clsConfinement> local;
    if (!local)
        local = std::make_unique<clsConfinement>();
    // Set again at each call, so the local instance follows the shell if its connection is
    // replaced; the global one above keeps the connection it already has.
    local->InitConnection(shell::connection());
    return *local;
}

clsConfinementResults &confinementResults()
{
    // Chooses its instance in the same way as confinement().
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
