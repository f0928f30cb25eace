/*
 * Holds the parts of Connection that do not depend on the back end: the check that refuses
 * over-long text arguments, the cache of procedure parameter counts, and the name parsing that
 * gives this cache its keys.
 */
#include "platform/db/Connection.h"

#include "platform/db/ProcedureCatalog.h"

#include <QRegularExpression>

namespace db {

namespace {

QString unbracket(QString part)
{
    part = part.trimmed();
    if (part.startsWith(u'[') && part.endsWith(u']'))
        part = part.mid(1, part.size() - 2);
    return part;
}

} // namespace

QString Connection::argumentTooLongText(const QString &procedure, const QString &parameter, int declared, int given)
{
    return QStringLiteral("String or binary data would be truncated: the text for parameter '@%1' of procedure %2 "
                          "has %3 characters and the parameter holds %4. Nothing was stored cut.")
        .arg(parameter, procedure)
        .arg(given)
        .arg(declared);
}

QString Connection::holdRefusedText()
{
    return QStringLiteral("Another desktop is saving for this patient. Nothing was saved: please try again in a moment.");
}

void Connection::checkArgumentFits(const QString &procedure, const QString &parameter, int declared,
                                   const Param &argument) const
{
    // A declared size of 0 or less means no limit, and arguments that are not text pass
    // unmeasured.
    if (!m_refuseCutArguments || declared <= 0 || argument.kind() != Param::Kind::Text)
        return;
    const int given = ProcedureCatalog::charCount(argument.text());
    if (given > declared)
        throw DbError(argumentTooLongText(procedure, parameter, declared, given));
}

int Connection::knownParameterCount(const QString &fullName)
{
    // One key serves every spelling: "station.dbo.sp_Name" and "[STATION]..[sp_name]" both give
    // "STATION..SP_NAME".
    const QString key = QualifiedName::parse(fullName).canonical().toUpper();
    const auto known = m_parameterCounts.constFind(key);
    if (known != m_parameterCounts.cend())
        return *known;
    // A throw here skips the insert, so the next call asks again; -1 for a procedure that does not
    // exist is kept like any count.
    const int count = procedureParameterCount(fullName);
    m_parameterCounts.insert(key, count);
    return count;
}

QualifiedName QualifiedName::parse(const QString &fullName)
{
    // Group 1 is the database, 2 the owner, which may be empty, and 3 the object. The prefix needs
    // both dots, so "dbo.sp_Name" does not match and throws.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(\[[^\]]*\]|[A-Za-z_][A-Za-z0-9_]*)?\s*\.\s*)?(\[[^\]]+\]|[A-Za-z_#][A-Za-z0-9_$#]*)\s*$)"));
    const auto m = re.match(fullName);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("Invalid object name '%1'.").arg(fullName));
    QualifiedName q;
    // Without a prefix group 1 captures nothing and the database stays empty; the object keeps its
    // letter case.
    q.database = unbracket(m.captured(1)).toUpper();
    q.object = unbracket(m.captured(3));
    return q;
}

QString QualifiedName::canonical() const
{
    return database.isEmpty() ? object : database + QStringLiteral("..") + object;
}

} // namespace db
