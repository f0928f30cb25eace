/*
 * Keeps the emulated procedures by name, reads their sources and converts arguments to their
 * declared types. parseSource splits a CREATE PROCEDURE text into name, parameters and body; add
 * files the result under its canonical name in upper case, and find looks it up by the same key.
 * The body stays T-SQL until body() is first called, and the translation is then shared by the
 * copies of that procedure. convertArgument applies a declared type and length to one value,
 * leaning on Recordset for values that are not plain text.
 */
#include "platform/db/ProcedureCatalog.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlServerEmulation.h"
#include "platform/db/TsqlTranslator.h"
#include "platform/text/OldForms.h"

#include <QMutex>
#include <QRegularExpression>
#include <atomic>

namespace db {

// The mutex guards the translation; `translated` tells readers that `sqlite` is finished and will
// not change again, so they can read it without the lock.
struct EmulatedProcedure::Body {
    QString tsql;
    QMutex mutex;
    std::atomic<bool> translated{false};
    QString sqlite;
};

// A fresh Body is made rather than the old one changed, because copies of this procedure may still
// share the old one and hold references to its translation.
void EmulatedProcedure::setSource(const QString &tsqlBody)
{
    m_body = std::make_shared<Body>();
    m_body->tsql = tsqlBody;
}

const QString &EmulatedProcedure::body() const
{
    static const QString none;
    if (!m_body)
        return none;
    Body &b = *m_body;
    // The acquire here pairs with the release below: a thread that sees true also sees the
    // finished `sqlite`.
    if (b.translated.load(std::memory_order_acquire))
        return b.sqlite;
    QMutexLocker lock(&b.mutex);
    // Asked again under the lock, since another thread may have translated the body while this one
    // waited.
    if (!b.translated.load(std::memory_order_relaxed)) {
        tsql::TranslateOptions opts;
        opts.allowNamedParameters = true;
        opts.allowMultipleStatements = true;
        try {
            b.sqlite = tsql::translate(b.tsql, opts);
        } catch (const DbError &e) {
            throw DbError(QStringLiteral("Procedure %1: %2").arg(fullName, e.description()));
        }
        // Set only after the translation succeeded. When translate throws, the flag stays false
        // and the next call tries again.
        b.translated.store(true, std::memory_order_release);
    }
    return b.sqlite;
}

void ProcedureCatalog::translateAll() const
{
    // names() is sorted, so the failure reported is the first by name and does not hang on the
    // hash's order.
    for (const QString &name : names())
        find(name)->body();
}

QString ProcedureCatalog::key(const QString &fullName)
{
    return QualifiedName::parse(fullName).canonical().toUpper();
}

void ProcedureCatalog::add(EmulatedProcedure proc)
{
    // The stored name is made canonical before the key is taken from it, which keeps this key
    // equal to what key() gives find. Adding a name already present replaces the earlier
    // procedure.
    proc.fullName = QualifiedName::parse(proc.fullName).canonical();
    m_procs.insert(proc.fullName.toUpper(), std::move(proc));
}

const EmulatedProcedure *ProcedureCatalog::find(const QString &fullName) const
{
    QString k;
    try {
        k = key(fullName);
    } catch (const DbError &) {
        // A name that cannot be parsed counts as absent, so callers have only nullptr to handle.
        return nullptr;
    }
    auto it = m_procs.constFind(k);
    // The pointer leads into the hash, so it must not be kept across a later add.
    return it == m_procs.constEnd() ? nullptr : &it.value();
}

QStringList ProcedureCatalog::names() const
{
    QStringList out;
    for (const auto &p : m_procs)
        out << p.fullName;
    out.sort(Qt::CaseInsensitive);
    return out;
}

namespace {

QVariant parseDefault(const QString &literal)
{
    const QString t = literal.trimmed();
    if (t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return QVariant();
    // The size test keeps a lone quote, which both starts and ends with one, from passing as a
    // literal. 'O''Brien' becomes O'Brien, and a quoted 'NULL' stays text because only the bare
    // word was taken above.
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\''))
        return t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    if (t.size() >= 3 && (t.startsWith(QLatin1String("N'")) || t.startsWith(QLatin1String("n'"))) && t.endsWith(u'\''))
        return t.mid(2, t.size() - 3).replace(QLatin1String("''"), QLatin1String("'"));
    bool ok = false;
    // Whole numbers are tried first so that 0 stays an integer; 1.5 falls through and becomes a
    // double.
    const qlonglong i = t.toLongLong(&ok);
    if (ok)
        return i;
    const auto d = Decimal::parse(t);
    if (d)
        return d->toDouble();
    throw DbError(QStringLiteral("Unsupported parameter default: %1").arg(literal));
}

QString stripLineComments(const QString &src)
{
    QStringList lines = src.split(u'\n');
    for (QString &l : lines) {
        // Only whole-line comments: a "--" inside a string literal must stay.
        if (l.trimmed().startsWith(QLatin1String("--")))
            l.clear();
    }
    return lines.join(u'\n');
}

} // namespace

EmulatedProcedure ProcedureCatalog::parseSource(const QString &source)
{
    // The parameter list is matched lazily and ends at the first separate word AS; the rest is the
    // body. "CREATE PROC STATION..sp_X @A int = 0 AS SELECT @A" gives the name, "@A int = 0" and
    // "SELECT @A".
    static const QRegularExpression header(
        QStringLiteral(R"(^\s*CREATE\s+PROC(?:EDURE)?\s+([^\s(]+)\s*(.*?)\bAS\b(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // Comment lines go first, or the word "as" in one above the body would end the parameter list
    // early.
    const QString src = stripLineComments(source);
    const auto m = header.match(src);
    if (!m.hasMatch())
        throw DbError(QStringLiteral("Not a procedure source: expected CREATE PROCEDURE <name> <parameters> AS <body>"));
    EmulatedProcedure p;
    p.fullName = QualifiedName::parse(m.captured(1)).canonical();
    QString params = m.captured(2).trimmed();
    // Both ends are tested, since "@A varchar(20)" also ends with a parenthesis but has no outer
    // pair to remove.
    if (params.startsWith(u'(') && params.endsWith(u')'))
        params = params.mid(1, params.size() - 2);
    // The groups are name, type, length and default: "@Idnum varchar(20) = ''" gives Idnum,
    // varchar, 20 and ''.
    static const QRegularExpression paramRe(
        QStringLiteral(R"(^\s*@([A-Za-z_][A-Za-z0-9_]*)\s+([A-Za-z]+)\s*(?:\(([^)]*)\))?\s*(?:=\s*(.+?))?\s*$)"),
        QRegularExpression::DotMatchesEverythingOption);
    if (!params.isEmpty()) {
        for (const QString &part : splitTopLevel(params)) {
            if (part.trimmed().isEmpty())
                continue;
            const auto pm = paramRe.match(part);
            if (!pm.hasMatch())
                throw DbError(QStringLiteral("Procedure %1: bad parameter declaration: %2").arg(p.fullName, part.trimmed()));
            ProcedureParameter pp;
            pp.name = pm.captured(1);
            pp.type = pm.captured(2).toLower();
            static const QStringList sized = {QStringLiteral("varchar"), QStringLiteral("char"), QStringLiteral("nvarchar"),
                                              QStringLiteral("nchar")};
            if (sized.contains(pp.type)) {
                // The server takes a bare "varchar" parameter as varchar(1)
                // and cuts every argument to one character: surely not meant.
                const QString length = pm.captured(3).trimmed();
                bool ok = false;
                const int n = length.toInt(&ok);
                if (length.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0)
                    pp.maxLength = 0;
                else if (ok && n > 0)
                    pp.maxLength = n;
                else
                    throw DbError(QStringLiteral("Procedure %1: parameter @%2 must declare its length, as %3(n) or "
                                                 "%3(max).")
                                      .arg(p.fullName, pp.name, pp.type));
            }
            if (pm.capturedLength(4) > 0) {
                pp.hasDefault = true;
                pp.defaultValue = parseDefault(pm.captured(4));
            }
            p.parameters << pp;
        }
    }
    p.setSource(m.captured(3).trimmed());
    return p;
}

// Splits "@A varchar(5) = 'x,y', @B decimal(10,2)" into two parts. A doubled quote inside a
// literal closes and reopens it at once, so it needs no case of its own. An empty text gives one
// empty part.
QStringList ProcedureCatalog::splitTopLevel(const QString &s)
{
    QStringList out;
    int depth = 0;
    bool quote = false;
    int start = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (quote) {
            if (c == u'\'')
                quote = false;
        } else if (c == u'\'') {
            quote = true;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            out << s.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    out << s.mid(start).trimmed();
    return out;
}

// A surrogate pair counts as one and a surrogate without its partner also as one, so a letter, an
// emoji and a letter have size 4 but count as 3.
int ProcedureCatalog::charCount(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return n;
}

QString ProcedureCatalog::leftChars(const QString &text, int n)
{
    // The walk steps over pairs as charCount does, so the cut does not fall inside one. With n at
    // 0 or below the result is empty.
    qsizetype i = 0;
    for (int chars = 0; i < text.size() && chars < n; ++chars, ++i)
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    return text.left(i);
}

// The type must come in lower case, as parseSource stores it, because the lists are matched
// exactly. A type in none of them is treated as text.
QVariant ProcedureCatalog::convertArgument(const QVariant &value, const QString &type, const QString &paramName,
                                           int maxLength)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    static const QStringList intTypes = {QStringLiteral("int"), QStringLiteral("bigint"), QStringLiteral("smallint"),
                                         QStringLiteral("tinyint"), QStringLiteral("bit")};
    static const QStringList numTypes = {QStringLiteral("money"), QStringLiteral("smallmoney"), QStringLiteral("decimal"),
                                         QStringLiteral("numeric"), QStringLiteral("float"), QStringLiteral("real")};
    static const QStringList dateTypes = {QStringLiteral("datetime"), QStringLiteral("smalldatetime"), QStringLiteral("date"),
                                          QStringLiteral("datetime2")};
    const auto failed = [&](const QString &target) {
        return DbError(QStringLiteral("Error converting data type %1 to %2 (parameter @%3).")
                           .arg(value.typeName() ? QString::fromLatin1(value.typeName()) : QStringLiteral("value"), target, paramName));
    };
    if (intTypes.contains(type) || numTypes.contains(type)) {
        Decimal d;
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            if (t.isEmpty()) {
                d = Decimal();
            } else if (type == QLatin1String("bit") && t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                d = Decimal(1);
            } else if (type == QLatin1String("bit") && t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
                d = Decimal(0);
            } else {
                // The whole text must parse as a number; valueToDecimal would settle for a leading
                // number.
                const auto parsed = Decimal::parse(t);
                if (!parsed)
                    throw failed(type);
                d = *parsed;
            }
        } else {
            d = Recordset::valueToDecimal(value);
        }
        if (intTypes.contains(type)) {
            // Bit is settled before the test for a fraction, so 0.5 becomes 1, whereas for an int
            // it is refused.
            if (type == QLatin1String("bit"))
                return qlonglong(d.isZero() ? 0 : 1);
            if (d.round(0) != d)
                throw failed(type);
            return qlonglong(d.toInteger());
        }
        return d.toDouble();
    }
    if (dateTypes.contains(type)) {
        const QDateTime dt = Recordset::valueToDateTime(value);
        if (!dt.isValid())
            throw failed(type);
        return demoDateTimeText(dt);
    }
    // Text types: numbers and dates become their text, cut to the declared
    // length.
    const QString text = value.typeId() == QMetaType::QDateTime ? demoDateTimeText(value.toDateTime())
                                                                  : Recordset::valueToText(value);
    // size() is never below the character count, so this cheap test misses no text that is too
    // long; leftChars then does the exact cut.
    if (maxLength > 0 && text.size() > maxLength)
        return leftChars(text, maxLength);
    return text;
}

} // namespace db
