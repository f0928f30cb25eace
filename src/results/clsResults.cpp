/*
 * Fetches an admission's results by kind: the three radiology kinds share one query over different
 * tables and have their rich text turned into plain text, while the laboratory kind returns its
 * query's rows unchanged.
 */
#include "results/clsResults.h"

#include "platform/db/Connection.h"
#include "platform/text/RtfText.h"
#include "shell/Session.h"

namespace results {

namespace {

// A table name cannot be a bound parameter, so it is inserted as text, and GetResults passes only
// its own fixed names. The admission is bound to the question mark.
QString radiologyQuery(const QString &table)
{
    return QStringLiteral("SELECT R.Requestnum AS [TRANS. NO], R.ExamName AS [EXAM. NAME], R.RequestDate AS [TRANS. DATE], "
                          "R.ResultDate AS [RESULT DATE], R.DrLastName AS [DR. LASTNAME], R.DrFirstName AS [DR. FIRSTNAME], "
                          "R.DrMiddleName AS [Dr. MiddleName], R.Interpretation "
                          "FROM RADIOLOGY..%1 R WHERE R.IDNum = ? ORDER BY R.ResultDate, R.Requestnum")
        .arg(table);
}

} // namespace

db::Recordset clsResults::GetResults(const QString &admission, const QString &kind)
{
    db::Connection &conn = connection() ? *connection() : shell::connection();
    const QString k = kind.trimmed();
    QString table;
    // Kind 2 is ultrasound and 3 is CT here, the reverse of RadiologyPrintSettings::typeCode, so
    // the two numberings cannot be exchanged.
    if (k == QLatin1String("1"))
        table = QStringLiteral("tbXRResult");
    else if (k == QLatin1String("2"))
        table = QStringLiteral("tbUlResult");
    else if (k == QLatin1String("3"))
        table = QStringLiteral("tbCTResult");
    if (!table.isEmpty()) {
        const db::Recordset raw = conn.open(radiologyQuery(table), {admission});
        // The list shows the interpretation as plain text; the rich text is
        // read again for the chosen result.
        db::Recordset out(raw.columnNames());
        const int interp = raw.columnIndex(QStringLiteral("Interpretation"));
        for (int r = 0; r < raw.recordCount(); ++r) {
            QList<QVariant> row;
            for (int c = 0; c < raw.fieldCount(); ++c) {
                const QVariant v = raw.at(r, c);
                // Only a valid interpretation is converted; a Null stays Null, and the other
                // columns keep their original type.
                row << (c == interp && v.isValid() ? QVariant(text::rtfToPlainText(db::Recordset::valueToText(v))) : v);
            }
            out.appendRow(row);
        }
        return out;
    }
    if (k == QLatin1String("4"))
        return conn.open(QStringLiteral("SELECT R.RequestNum, R.ResultDate AS Resultdate, R.LabExamID, R.LabExam, R.SectionName, "
                                        "R.ChargeSlip AS Reference FROM LABORATORY..tbLabResult R WHERE R.IDNum = ? "
                                        "ORDER BY R.ResultDate, R.RequestNum, R.SortOrder, R.ResultID"),
                         {admission});
    // An unknown kind gives an empty recordset without asking the database.
    return db::Recordset();
}

} // namespace results
