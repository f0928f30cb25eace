/*
 * Rebuilds a list of issued items so that Returnable shows what is left of each issue, dropping
 * rows with nothing left. The remainders come from charges::IssuesLeft, built once for the
 * admission and then looked up row by row.
 */
#include "returns/GivenAndKept.h"

#include "charges/IssueLeft.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace returns {

db::Recordset lessGivenAndKept(db::Connection &conn, const QString &admissionId, const db::Recordset &issued)
{
    const charges::IssuesLeft issues(conn, admissionId);
    const int code = issued.columnIndex(QStringLiteral("Code"));
    const int slip = issued.columnIndex(QStringLiteral("Charge Slip"));
    const int returnable = issued.columnIndex(QStringLiteral("Returnable"));
    // Checked before the loop because the indexes are used on each row unchecked; even an empty
    // list must have these columns.
    if (code < 0 || slip < 0 || returnable < 0)
        throw db::DbError(QStringLiteral("The list of issued items lacks its Code, Charge Slip or Returnable column."));
    db::Recordset out(issued.columnNames());
    for (int r = 0; r < issued.recordCount(); ++r) {
        QList<QVariant> row;
        for (int c = 0; c < issued.fieldCount(); ++c)
            row << issued.at(r, c);
        const std::optional<charges::IssueLeft> issue = issues.of(row[slip].toString(), row[code].toString());
        // An issue that is not found is dropped just like one with zero or less left.
        if (!issue || issue->left() <= db::Decimal())
            continue;
        row[returnable] = issue->left().toDouble();
        out.appendRow(row);
    }
    return out;
}

} // namespace returns
