/*
 * Turns typed text into one diagnosis code, by exact lookup first and by a pick list when that
 * fails. ValidateICDCode drives both lookups and stores the result in clsICD. Each lookup reads
 * the main catalogue and adds the case-rate table only when clsICD.isphilhealth is set, so the
 * caller must set that flag beforehand.
 */
#include "discharge/order/ICDCodeSearch.h"

#include "platform/db/Connection.h"
#include "platform/ui/ModalDialog.h"
#include "rules/clsCodeSearch.h"
#include "rules/frmCodeSearchList.h"

#include <QApplication>
#include <map>

namespace {

// Rows are copied by position, code first, because the case-rate table calls its code column
// ICDCode.
const QStringList kColumns = {QStringLiteral("Code"), QStringLiteral("Description")};

} // namespace

db::Recordset ICDCodeSearch::exactCode(db::Connection &conn, const QString &text) const
{
    const QString code = text.trimmed();
    db::Recordset out(kColumns);
    if (code.isEmpty())
        return out;
    db::Recordset rs = conn.open(QStringLiteral("SELECT Code, Description FROM Build_File..tbICDDiagMain WHERE Code = ?"), {code});
    // The catalogue's row wins; the case-rate table is asked only when the catalogue lacks the
    // code.
    if (!rs.eof()) {
        out.appendRow({rs.value(0), rs.value(1)});
        return out;
    }
    if (clsICD.isphilhealth) {
        rs = conn.open(QStringLiteral("SELECT ICDCode, Description FROM Medicare..tbMed_MedicalCaseRates "
                                      "WHERE ICDCode = ? AND Status = '1'"),
                       {code});
        if (!rs.eof())
            out.appendRow({rs.value(0), rs.value(1)});
    }
    return out;
}

db::Recordset ICDCodeSearch::matching(db::Connection &conn, const QString &text) const
{
    const QString prefix = clsCodeSearch::likePrefix(text.trimmed());
    // If the prefix pattern is "E11%", this becomes "%E11%", which finds the text anywhere in a
    // description.
    const QString contains = QLatin1Char('%') + prefix;
    // By code, so that a case-rate code the catalogue also has is listed once.
    std::map<QString, QList<QVariant>> rows;
    db::Recordset rs = conn.open(QStringLiteral("SELECT Code, Description FROM Build_File..tbICDDiagMain "
                                                "WHERE Code LIKE ? ESCAPE '\\' OR Description LIKE ? ESCAPE '\\'"),
                                 {prefix, contains});
    // emplace keeps the first row for a key, so the catalogue's description stays when the
    // case-rate table repeats the code. Keys are trimmed and upper-cased, which makes "e11.9 " and
    // "E11.9" one entry, and the map's order sorts the list.
    for (; !rs.eof(); rs.moveNext())
        rows.emplace(rs.text(0).trimmed().toUpper(), QList<QVariant>{rs.value(0), rs.value(1)});
    if (clsICD.isphilhealth) {
        rs = conn.open(QStringLiteral("SELECT ICDCode, Description FROM Medicare..tbMed_MedicalCaseRates "
                                      "WHERE Status = '1' AND (ICDCode LIKE ? ESCAPE '\\' OR Description LIKE ? ESCAPE '\\')"),
                       {prefix, contains});
        for (; !rs.eof(); rs.moveNext())
            rows.emplace(rs.text(0).trimmed().toUpper(), QList<QVariant>{rs.value(0), rs.value(1)});
    }
    db::Recordset out(kColumns);
    out.reserve(int(rows.size()));
    for (auto &[code, row] : rows)
        out.appendRow(row);
    return out;
}

bool ICDCodeSearch::ValidateICDCode(const QString &text, const QString &kind)
{
    db::Connection *conn = connection();
    // Throws because false already means that no code was accepted.
    if (!conn)
        throw db::DbError(QStringLiteral("The diagnosis-code search has no connection."));
    db::Recordset found = exactCode(*conn, text);
    if (found.isEmpty()) {
        db::Recordset rows = matching(*conn, text);
        if (rows.isEmpty())
            return false;
        frmCodeSearchList list(QStringLiteral("List of ") + (kind.isEmpty() ? QStringLiteral("Diagnosis") : kind)
                                   + QStringLiteral(" Codes (ICD)"),
                               rows, QApplication::activeWindow());
        if (ui::execModal(list) != QDialog::Accepted || list.pickedRecord() < 0)
            return false;
        // The pick is a position in rows, so rows must stay in the order given to the list.
        rows.setPosition(list.pickedRecord());
        found = db::Recordset(kColumns);
        found.appendRow({rows.value(0), rows.value(1)});
    }
    found.moveFirst();
    clsICD.ICDCode = found.text(0).trimmed();
    clsICD.Description = found.text(1);
    return true;
}
