#include "platform/db/Param.h"

namespace db {

QString Param::debugText() const
{
    switch (m_kind) {
    case Kind::Null:
        return QStringLiteral("NULL");
    case Kind::Text:
        return QLatin1Char('\'') + m_text + QLatin1Char('\'');
    case Kind::Integer:
        return QString::number(m_int);
    case Kind::Decimal:
        return m_dec.toPlainString();
    case Kind::DateTime:
        return m_dt.toString(Qt::ISODateWithMs);
    case Kind::Boolean:
        return m_int ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

} // namespace db
