#include "platform/db/Connection.h"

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

QualifiedName QualifiedName::parse(const QString &fullName)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\[[^\]]+\]|[A-Za-z_][A-Za-z0-9_]*)\s*\.\s*(\[[^\]]*\]|[A-Za-z_][A-Za-z0-9_]*)?\s*\.\s*)?(\[[^\]]+\]|[A-Za-z_#][A-Za-z0-9_$#]*)\s*$)"));
    const auto m = re.match(fullName);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("Invalid object name '%1'.").arg(fullName));
    QualifiedName q;
    q.database = unbracket(m.captured(1)).toUpper();
    q.object = unbracket(m.captured(3));
    return q;
}

QString QualifiedName::canonical() const
{
    return database.isEmpty() ? object : database + QStringLiteral("..") + object;
}

} // namespace db
