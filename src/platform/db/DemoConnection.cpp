#include "platform/db/DemoConnection.h"

#include "platform/db/TsqlTranslator.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <sqlite3.h>

namespace db {

QDateTime ClockSetting::now() const
{
    const QDateTime base = fixed ? *fixed : QDateTime::currentDateTime();
    return base.addSecs(offsetSeconds);
}

ClockSetting ClockSetting::fromText(const QString &text)
{
    ClockSetting c;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return c;
    if (t.startsWith(QLatin1String("fixed:"), Qt::CaseInsensitive)) {
        QDateTime dt = QDateTime::fromString(t.mid(6).trimmed(), Qt::ISODate);
        if (!dt.isValid())
            throw DbError(QStringLiteral("Invalid clock setting: %1").arg(text));
        c.fixed = dt;
    } else if (t.startsWith(QLatin1String("offset:"), Qt::CaseInsensitive)) {
        bool ok = false;
        c.offsetSeconds = t.mid(7).trimmed().toLongLong(&ok);
        if (!ok)
            throw DbError(QStringLiteral("Invalid clock setting: %1").arg(text));
    } else {
        throw DbError(QStringLiteral("Invalid clock setting: %1").arg(text));
    }
    return c;
}

namespace {

constexpr int kStatementCacheLimit = 256;

void bindVariant(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, index, v.toLongLong());
        return;
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, index, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QByteArray t = demoDateTimeText(Recordset::valueToDateTime(v)).toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default:
        if (v.userType() == qMetaTypeId<Decimal>()) {
            sqlite3_bind_double(stmt, index, v.value<Decimal>().toDouble());
            return;
        }
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

QVariant paramToVariant(const Param &p)
{
    switch (p.kind()) {
    case Param::Kind::Null:
        return QVariant();
    case Param::Kind::Text:
        return p.text();
    case Param::Kind::Integer:
        return qlonglong(p.integer());
    case Param::Kind::Decimal:
        return QVariant::fromValue(p.decimal());
    case Param::Kind::DateTime:
        return p.dateTime();
    case Param::Kind::Boolean:
        return qlonglong(p.boolean() ? 1 : 0);
    }
    return QVariant();
}

QString sqlText(const QString &sql)
{
    return sql.size() > 2000 ? sql.left(2000) + QStringLiteral("...") : sql;
}

} // namespace

DemoConnection::DemoConnection(const DemoOptions &options) : m_options(options)
{
    m_env.hostName = options.hostName.isEmpty() ? QSysInfo::machineHostName() : options.hostName;
    m_env.now = [this] { return m_options.clock.now(); };
}

DemoConnection::~DemoConnection()
{
    for (sqlite3_stmt *s : std::as_const(m_statements))
        sqlite3_finalize(s);
    if (m_db)
        sqlite3_close_v2(m_db);
}

std::unique_ptr<DemoConnection> DemoConnection::open(const DemoOptions &options)
{
    std::unique_ptr<DemoConnection> c(new DemoConnection(options));
    const QByteArray path = options.path.toUtf8();
    const int rc = sqlite3_open_v2(path.constData(), &c->m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = c->m_db ? QString::fromUtf8(sqlite3_errmsg(c->m_db)) : QStringLiteral("out of memory");
        throw DbError(QStringLiteral("Cannot open the demo database %1: %2").arg(options.path, msg));
    }
    sqlite3_extended_result_codes(c->m_db, 1);
    sqlite3_busy_timeout(c->m_db, options.busyTimeoutMs);
    registerSqlServerEmulation(c->m_db, &c->m_env);
    // WAL lets readers go on while one desktop writes; one file keeps every
    // hospital database inside the same transaction.
    c->runNativeScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=OFF;"));
    return c;
}

void DemoConnection::raise(const QString &sql) const
{
    throw DbError(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlText(sql));
}

QString DemoConnection::translated(const QString &tsql)
{
    auto it = m_translations.constFind(tsql);
    if (it != m_translations.constEnd())
        return it.value();
    const QString out = tsql::translate(tsql);
    m_translations.insert(tsql, out);
    return out;
}

sqlite3_stmt *DemoConnection::prepareCached(const QString &sqliteSql)
{
    auto it = m_statements.constFind(sqliteSql);
    if (it != m_statements.constEnd()) {
        sqlite3_reset(it.value());
        sqlite3_clear_bindings(it.value());
        return it.value();
    }
    if (m_statements.size() >= kStatementCacheLimit) {
        for (sqlite3_stmt *s : std::as_const(m_statements))
            sqlite3_finalize(s);
        m_statements.clear();
    }
    const QByteArray utf8 = sqliteSql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) != SQLITE_OK)
        raise(sqliteSql);
    if (!stmt)
        throw DbError(QStringLiteral("Empty SQL statement."), sqliteSql);
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(stmt);
        throw DbError(QStringLiteral("Only one statement may be sent at a time."), sqliteSql);
    }
    m_statements.insert(sqliteSql, stmt);
    return stmt;
}

Recordset DemoConnection::runStatement(sqlite3_stmt *stmt, const QString &sqlForErrors, bool collectRows, int *changes)
{
    const int cols = sqlite3_column_count(stmt);
    Recordset rs;
    QList<bool> dateCols;
    if (collectRows && cols > 0) {
        QStringList names;
        names.reserve(cols);
        dateCols.reserve(cols);
        for (int c = 0; c < cols; ++c) {
            names << QString::fromUtf8(sqlite3_column_name(stmt, c));
            const char *decl = sqlite3_column_decltype(stmt, c);
            const QByteArray d = decl ? QByteArray(decl).toUpper() : QByteArray();
            // Expressions have no declared type: their date-time texts are
            // recognised by shape below.
            dateCols << (decl == nullptr || d.contains("DATE") || d.contains("TIME"));
        }
        rs = Recordset(names);
        for (int c = 0; c < cols; ++c)
            if (dateCols[c])
                rs.markDateColumn(c);
    }
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_reset(stmt);
            throw DbError(msg, sqlText(sqlForErrors));
        }
        if (!collectRows || cols == 0)
            continue;
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                rs.appendValue(QVariant(qlonglong(sqlite3_column_int64(stmt, c))));
                break;
            case SQLITE_FLOAT:
                rs.appendValue(QVariant(sqlite3_column_double(stmt, c)));
                break;
            case SQLITE_TEXT: {
                const char *t = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                rs.appendValue(QVariant(QString::fromUtf8(t, sqlite3_column_bytes(stmt, c))));
                break;
            }
            case SQLITE_BLOB:
                rs.appendValue(QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                                   sqlite3_column_bytes(stmt, c))));
                break;
            default:
                rs.appendValue(QVariant());
            }
        }
    }
    if (changes)
        *changes = sqlite3_changes(m_db);
    sqlite3_reset(stmt);
    return rs;
}

namespace {

void bindParams(sqlite3_stmt *stmt, const Params &params, const QString &sql)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size())
        throw DbError(QStringLiteral("The statement has %1 parameter markers but %2 values were given.")
                          .arg(expected)
                          .arg(params.size()),
                      sql);
    for (int i = 0; i < params.size(); ++i)
        bindVariant(stmt, i + 1, paramToVariant(params[i]));
}

} // namespace

Recordset DemoConnection::open(const QString &sql, const Params &params)
{
    const QString s = translated(sql);
    sqlite3_stmt *stmt = prepareCached(s);
    bindParams(stmt, params, sql);
    return runStatement(stmt, sql, true, nullptr);
}

int DemoConnection::execute(const QString &sql, const Params &params)
{
    const QString s = translated(sql);
    sqlite3_stmt *stmt = prepareCached(s);
    bindParams(stmt, params, sql);
    int changes = 0;
    runStatement(stmt, sql, false, &changes);
    return sqlite3_stmt_readonly(stmt) ? 0 : changes;
}

Recordset DemoConnection::runNative(const QString &sqliteSql, const QList<QVariant> &positional,
                                    const QHash<QString, QVariant> *named)
{
    sqlite3_stmt *stmt = prepareCached(sqliteSql);
    const int n = sqlite3_bind_parameter_count(stmt);
    int next = 0;
    for (int i = 1; i <= n; ++i) {
        const char *name = sqlite3_bind_parameter_name(stmt, i);
        if (name && named && (name[0] == '@' || name[0] == ':' || name[0] == '$')) {
            const QString key = QString::fromUtf8(name + 1).toLower();
            if (!named->contains(key))
                throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(QString::fromUtf8(name)), sqliteSql);
            bindVariant(stmt, i, named->value(key));
        } else {
            if (next >= positional.size())
                throw DbError(QStringLiteral("Too few values for the statement's parameter markers."), sqliteSql);
            bindVariant(stmt, i, positional[next++]);
        }
    }
    if (next != positional.size())
        throw DbError(QStringLiteral("Too many values for the statement's parameter markers."), sqliteSql);
    return runStatement(stmt, sqliteSql, true, nullptr);
}

void DemoConnection::runNativeScript(const QString &sqliteScript)
{
    char *err = nullptr;
    if (sqlite3_exec(m_db, sqliteScript.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QStringLiteral("error");
        sqlite3_free(err);
        throw DbError(msg, sqlText(sqliteScript));
    }
}

Recordset DemoConnection::callProcedure(const QString &fullName, const Params &args)
{
    const EmulatedProcedure *proc = m_options.procedures ? m_options.procedures->find(fullName) : nullptr;
    if (!proc)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(fullName));
    const QString shortName = QualifiedName::parse(proc->fullName).object;
    if (args.size() > proc->parameters.size())
        throw DbError(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(shortName));
    QList<QVariant> values;
    QHash<QString, QVariant> named;
    for (int i = 0; i < proc->parameters.size(); ++i) {
        const ProcedureParameter &pp = proc->parameters[i];
        QVariant v;
        if (i < args.size()) {
            v = ProcedureCatalog::convertArgument(paramToVariant(args[i]), pp.type, pp.name);
        } else if (pp.hasDefault) {
            v = ProcedureCatalog::convertArgument(pp.defaultValue, pp.type, pp.name);
        } else {
            throw DbError(QStringLiteral("Procedure or function '%1' expects parameter '@%2', which was not supplied.")
                              .arg(shortName, pp.name));
        }
        values << v;
        named.insert(pp.name.toLower(), v);
    }

    // A procedure's statements succeed or fail together, and a procedure that
    // writes takes the write lock before it reads, like every writer here.
    const bool own = m_tranCount == 0;
    if (own)
        beginTransaction();
    else
        runNativeScript(QStringLiteral("SAVEPOINT ns_proc"));
    try {
        Recordset result;
        if (proc->native) {
            result = proc->native(*this, values);
        } else {
            const QByteArray body = proc->body.toUtf8();
            const char *p = body.constData();
            const char *end = p + body.size();
            while (p < end) {
                sqlite3_stmt *stmt = nullptr;
                const char *tail = nullptr;
                if (sqlite3_prepare_v2(m_db, p, int(end - p), &stmt, &tail) != SQLITE_OK)
                    raise(proc->body);
                p = tail;
                if (!stmt)
                    continue;
                struct Finalizer {
                    sqlite3_stmt *s;
                    ~Finalizer() { sqlite3_finalize(s); }
                } fin{stmt};
                const int n = sqlite3_bind_parameter_count(stmt);
                for (int i = 1; i <= n; ++i) {
                    const char *name = sqlite3_bind_parameter_name(stmt, i);
                    const QString key = name ? QString::fromUtf8(name + 1).toLower() : QString();
                    if (!name || !named.contains(key))
                        throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".")
                                          .arg(name ? QString::fromUtf8(name) : QStringLiteral("?")),
                                      proc->fullName);
                    bindVariant(stmt, i, named.value(key));
                }
                Recordset rs = runStatement(stmt, proc->fullName, true, nullptr);
                if (sqlite3_column_count(stmt) > 0)
                    result = std::move(rs);
            }
        }
        if (own)
            commitTransaction();
        else
            runNativeScript(QStringLiteral("RELEASE ns_proc"));
        result.moveFirst();
        return result;
    } catch (...) {
        if (own) {
            rollbackTransaction();
        } else {
            try {
                runNativeScript(QStringLiteral("ROLLBACK TO ns_proc; RELEASE ns_proc"));
            } catch (...) {
            }
        }
        throw;
    }
}

void DemoConnection::beginTransaction()
{
    if (m_tranCount == 0)
        runNativeScript(QStringLiteral("BEGIN IMMEDIATE"));
    ++m_tranCount;
}

void DemoConnection::commitTransaction()
{
    if (m_tranCount == 0)
        throw DbError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    if (m_tranCount == 1)
        runNativeScript(QStringLiteral("COMMIT"));
    --m_tranCount;
}

void DemoConnection::rollbackTransaction()
{
    if (m_tranCount == 0)
        throw DbError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    m_tranCount = 0;
    runNativeScript(QStringLiteral("ROLLBACK"));
}

bool DemoConnection::procedureExists(const QString &fullName)
{
    return m_options.procedures && m_options.procedures->find(fullName);
}

int DemoConnection::procedureParameterCount(const QString &fullName)
{
    // As on the server, naming a database that does not exist is an error,
    // while an unknown procedure of an existing database has no parameters.
    const QualifiedName q = QualifiedName::parse(fullName);
    if (!q.database.isEmpty()) {
        QString pattern = q.database;
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        const Recordset rs = runNative(
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name LIKE ? ESCAPE '\\' LIMIT 1"),
            {pattern + QStringLiteral("\\_\\_%")});
        if (rs.isEmpty())
            throw DbError(QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.")
                              .arg(q.database));
    }
    const EmulatedProcedure *p = m_options.procedures ? m_options.procedures->find(fullName) : nullptr;
    return p ? int(p->parameters.size()) : -1;
}

std::int64_t DemoConnection::drawNextNumber(const QString &table, const QString &column)
{
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(column).hasMatch())
        throw DbError(QStringLiteral("Invalid column name '%1'.").arg(column));
    const QualifiedName q = QualifiedName::parse(table);
    if (q.database.isEmpty())
        throw DbError(QStringLiteral("The number series table must name its database: %1").arg(table));
    const QString t = tsql::demoTableName(q.database, q.object);
    const QString first = QStringLiteral("(SELECT MIN(rowid) FROM \"%1\")").arg(t);
    const QString update = QStringLiteral("UPDATE \"%1\" SET \"%2\" = CAST(IFNULL(NULLIF(TRIM(\"%2\"), ''), '0') AS INTEGER) + 1 WHERE rowid = %3")
                               .arg(t, column, first);
    const QString select = QStringLiteral("SELECT CAST(\"%2\" AS INTEGER) FROM \"%1\" WHERE rowid = %3").arg(t, column, first);

    Transaction tx(*this);  // joins the caller's transaction when there is one
    int changes = 0;
    runStatement(prepareCached(update), update, false, &changes);
    if (changes == 0)
        throw DbError(QStringLiteral("The number series %1 has no row.").arg(table));
    const Recordset rs = runNative(select);
    tx.commit();
    return rs.at(0, 0).toLongLong();
}

} // namespace db
