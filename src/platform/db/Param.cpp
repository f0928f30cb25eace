/*
 * Gives a bound argument a readable form for messages and refuses text arguments holding a NUL
 * character; the check of a whole list hands each text to the check of one, with its position.
 */
#include "platform/db/Param.h"

#include "platform/db/DbError.h"

namespace db {

QString Param::debugText() const
{
    switch (m_kind) {
    case Kind::Null:
        return QStringLiteral("NULL");
    case Kind::Text:
        // Quotes inside the text are not doubled, so the result is no SQL literal.
        return QLatin1Char('\'') + m_text + QLatin1Char('\'');
    case Kind::Integer:
        return QString::number(m_int);
    case Kind::Decimal:
        return m_dec.toPlainString();
    case Kind::DateTime:
        return m_dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case Kind::Boolean:
        // A Boolean is kept in m_int as 1 or 0.
        return m_int ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

void checkNoNul(const QString &text, int parameter)
{
    if (text.contains(QChar(u'\0')))
        throw DbError(QStringLiteral("Parameter %1 is a text holding a NUL character, which the database cannot store "
                                     "whole; the statement was not run.")
                          .arg(parameter));
}

void checkNoNul(const Params &params)
{
    for (int i = 0; i < params.size(); ++i)
        if (params[i].kind() == Param::Kind::Text)
            checkNoNul(params[i].text(), i + 1);
}

} // namespace db
