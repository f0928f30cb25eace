#include "platform/text/OldForms.h"

#include <QLocale>
#include <QRegularExpression>

namespace text {

db::Decimal leadingNumber(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const int start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool dot = false;
    int digits = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.' && !dot) {
            dot = true;
        } else {
            break;
        }
        ++i;
    }
    if (digits == 0)
        return db::Decimal();
    QString num = text.mid(start, i - start);
    if (num.endsWith(u'.'))
        num.chop(1);
    if (num.startsWith(u'.') || num.startsWith(QLatin1String("-.")) || num.startsWith(QLatin1String("+.")))
        num.insert(num.indexOf(u'.'), u'0');
    const auto parsed = db::Decimal::parse(num);
    return parsed ? *parsed : db::Decimal();
}

QString usDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return QString();
    return QLocale::c().toString(dt, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

QString usDate(const QDate &d)
{
    if (!d.isValid())
        return QString();
    return QLocale::c().toString(d, QStringLiteral("MM/dd/yyyy"));
}

QString oldDateText(const QDateTime &dt)
{
    if (!dt.isValid())
        return QString();
    const QLocale c = QLocale::c();
    if (dt.time() == QTime(0, 0))
        return c.toString(dt.date(), QStringLiteral("M/d/yyyy"));
    return c.toString(dt, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

QDateTime parseOldDateTime(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QDateTime();
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    if (!d.isValid())
        return QDateTime();
    int h = 0, mi = 0, s = 0;
    if (m.capturedLength(4) > 0) {
        h = m.captured(4).toInt();
        mi = m.captured(5).toInt();
        s = m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0;
        const QString ap = m.captured(7).toUpper();
        if (!ap.isEmpty()) {
            if (h < 1 || h > 12)
                return QDateTime();
            if (ap == QLatin1String("AM") && h == 12)
                h = 0;
            else if (ap == QLatin1String("PM") && h != 12)
                h += 12;
        }
    }
    const QTime t(h, mi, s);
    if (!t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

} // namespace text
