#include "platform/db/SqlServerConnection.h"


#include <QMetaObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <limits>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace db {

namespace {

const QString kQodbc = QStringLiteral("QODBC");

bool isFreeTdsDriver(const QString &driver)
{
    return driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive)
        || driver.contains(QLatin1String("tdsodbc"), Qt::CaseInsensitive);
}

QString bracket(const QString &identifier)
{
    QString escaped = identifier;
    escaped.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + escaped + QLatin1Char(']');
}

// "[STATION]..[sp_Name]", or "[sp_Name]" in the connection's own database.
QString procedureReference(const QualifiedName &name)
{
    if (name.database.isEmpty())
        return bracket(name.object);
    return bracket(name.database) + QLatin1String("..") + bracket(name.object);
}

// The number-series tables are dbo objects; the schema is spelled out so that
// a login with another default schema still finds them.
QString tableReference(const QualifiedName &name)
{
    const QString object = QLatin1String("dbo.") + bracket(name.object);
    if (name.database.isEmpty())
        return object;
    return bracket(name.database) + QLatin1Char('.') + object;
}

// The text the windows show: what the server or driver said.
QString errorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error.");
    return text;
}

QVariant toBindValue(const Param &p)
{
    switch (p.kind()) {
    case Param::Kind::Null:
        // A typed null: the driver binds it as character data, which SQL
        // Server converts implicitly to whatever the column is.
        return QVariant(QMetaType::fromType<QString>());
    case Param::Kind::Text:
        return p.text();
    case Param::Kind::Integer:
        return qlonglong(p.integer());
    case Param::Kind::Decimal:
        // As text, never as a double: SQL Server converts "1234567.8912"
        // into a decimal column exactly.
        return p.decimal().toPlainString();
    case Param::Kind::DateTime:
        return p.dateTime();
    case Param::Kind::Boolean:
        return int(p.boolean() ? 1 : 0);
    }
    return QVariant(QMetaType::fromType<QString>());
}

// SQL Server's approximate numbers: float arrives from FreeTDS as SQL_DOUBLE,
// from Microsoft's drivers as SQL_FLOAT; real as SQL_REAL.
bool isFloatingSqlType(int sqlType)
{
    return sqlType == SQL_FLOAT || sqlType == SQL_REAL || sqlType == SQL_DOUBLE;
}

// Passwords never reach an error text, even if a driver were to echo its
// connection text back. Very short passwords are only masked after PWD=, so
// that masking does not tear every word of the message apart.
QString withoutSecrets(QString text, const QStringList &secrets)
{
    static const QRegularExpression keyed(QStringLiteral(R"(\b(PWD|Password)(\s*=\s*)(\{(?:[^}]|\}\})*\}?|[^;]*))"),
                                          QRegularExpression::CaseInsensitiveOption);
    text.replace(keyed, QStringLiteral("\\1\\2****"));
    for (const QString &secret : secrets) {
        if (secret.size() >= 4)
            text.replace(secret, QStringLiteral("****"));
    }
    return text;
}

using SetStmtAttrFn = SQLRETURN(SQL_API *)(SQLHSTMT, SQLINTEGER, SQLPOINTER, SQLINTEGER);

// The program does not link the ODBC library itself; Qt's ODBC driver plugin
// has loaded it. The function is taken from the library already in the
// process, so that the statement handle goes back to the driver manager that
// made it.
SetStmtAttrFn resolveSetStmtAttr()
{
#ifdef Q_OS_WIN
    if (HMODULE lib = GetModuleHandleW(L"odbc32.dll"))
        return reinterpret_cast<SetStmtAttrFn>(GetProcAddress(lib, "SQLSetStmtAttr"));
    return nullptr;
#else
    static const char *const libraries[] = {"libodbc.so.2", "libodbc.so.1", "libodbc.so",
                                            "libiodbc.so.2", "libodbc.2.dylib", "libiodbc.2.dylib"};
    for (const char *name : libraries) {
        // RTLD_NOLOAD: only a library that is already there; the handle is
        // kept, so the library stays as long as the process.
        if (void *lib = dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {
            if (void *fn = dlsym(lib, "SQLSetStmtAttr"))
                return reinterpret_cast<SetStmtAttrFn>(fn);
            dlclose(lib);
        }
    }
    return nullptr;
#endif
}

} // namespace

// ---------------------------------------------------------------------------
// Texts

QVariant SqlServerConnection::fromDriverValue(const QVariant &value, const QSqlField &field)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (field.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        if (isFloatingSqlType(field.typeID())) {
            if (value.typeId() == QMetaType::QString) {
                bool ok = false;
                const double d = value.toString().toDouble(&ok);
                return ok ? QVariant(d) : value;
            }
            return QVariant(value.toDouble());
        }
        // decimal, numeric, money: under HighPrecision they arrive as text.
        if (value.typeId() == QMetaType::QString) {
            if (const auto d = Decimal::parse(value.toString()))
                return QVariant::fromValue(*d);
            return value;  // beyond the four-place range: keep the server's digits
        }
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            try {
                return QVariant::fromValue(Decimal::fromDouble(value.toDouble()));
            } catch (const std::exception &) {
                return value;
            }
        }
        return value;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    // The driver builds local times of the desktop from the server's
    // readings; one the desktop's zone skips is invalid there but keeps
    // its fields, which are the reading.
    case QMetaType::QDateTime:
        return QVariant(clockReading(value.toDateTime()));
    case QMetaType::QDate:
        return QVariant(clockReading(value.toDate()));
    default:
        return value;
    }
}

// Braces only where ODBC needs them: a value runs to the next ';' unless it
// opens with '{', so "ab}c" and "a{b" pass as they are. That matters because
// FreeTDS before 1.4 (Debian 12 ships 1.3) takes a doubled '}' literally,
// while Microsoft's drivers and later FreeTDS require it; only a value that
// must be braced and holds a '}' depends on the doubling.
QString SqlServerConnection::quoteConnectionValue(const QString &value)
{
    const bool needsBraces = value.contains(QLatin1Char(';')) || value.startsWith(QLatin1Char('{'))
        || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needsBraces)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + escaped + QLatin1Char('}');
}

QString SqlServerConnection::connectionStringValue(const QString &connectionString, const QString &keyword)
{
    const QString &s = connectionString;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = s.mid(i, eq - i).trimmed();
        qsizetype p = eq + 1;
        while (p < s.size() && s[p] == QLatin1Char(' '))
            ++p;
        QString value;
        if (p < s.size() && s[p] == QLatin1Char('{')) {
            ++p;
            while (p < s.size()) {
                if (s[p] == QLatin1Char('}')) {
                    if (p + 1 < s.size() && s[p + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                value += s[p++];
            }
            const qsizetype semi = s.indexOf(QLatin1Char(';'), p);
            i = semi < 0 ? s.size() : semi + 1;
        } else {
            const qsizetype semi = s.indexOf(QLatin1Char(';'), p);
            const qsizetype end = semi < 0 ? s.size() : semi;
            value = s.mid(p, end - p).trimmed();
            i = end + 1;
        }
        if (key.compare(keyword, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

QString SqlServerConnection::buildConnectionString(const SqlServerOptions &o)
{
    if (!o.connectionString.trimmed().isEmpty())
        return o.connectionString;

    const bool freeTds = isFreeTdsDriver(o.driver);
    // "HOST\INSTANCE" is found through the SQL Server Browser and "HOST,PORT"
    // already names its port: the port field is for a plain host name.
    const bool serverNamesPort = o.server.contains(QLatin1Char('\\')) || o.server.contains(QLatin1Char(','));
    const bool usePort = o.port > 0 && !serverNamesPort;

    QStringList parts;
    QString driver = o.driver;
    driver.replace(QLatin1Char('}'), QLatin1String("}}"));
    parts << QStringLiteral("DRIVER={%1}").arg(driver);
    if (freeTds) {
        parts << QLatin1String("SERVER=") + quoteConnectionValue(o.server);
        if (usePort)
            parts << QStringLiteral("PORT=%1").arg(o.port);
    } else {
        // Microsoft's drivers know no PORT keyword: "SERVER=host,port".
        parts << QLatin1String("SERVER=")
                + quoteConnectionValue(usePort ? QStringLiteral("%1,%2").arg(o.server).arg(o.port) : o.server);
    }
    if (!o.database.isEmpty())
        parts << QLatin1String("DATABASE=") + quoteConnectionValue(o.database);
    if (!o.user.isEmpty())
        parts << QLatin1String("UID=") + quoteConnectionValue(o.user);
    if (!o.password.isEmpty())
        parts << QLatin1String("PWD=") + quoteConnectionValue(o.password);
    if (freeTds) {
        if (!o.tdsVersion.isEmpty())
            parts << QLatin1String("TDS_Version=") + quoteConnectionValue(o.tdsVersion);
        // Qt's ODBC driver exchanges text with FreeTDS as UTF-8 (narrow
        // calls); without this, patient names with accents arrive garbled.
        parts << QStringLiteral("ClientCharset=UTF-8");
    }
    if (!o.applicationName.isEmpty())
        parts << QLatin1String("APP=") + quoteConnectionValue(o.applicationName);
    const QString host = o.hostName.isEmpty() ? QSysInfo::machineHostName() : o.hostName;
    if (!host.isEmpty())
        parts << QLatin1String("WSID=") + quoteConnectionValue(host);
    return parts.join(QLatin1Char(';'));
}

QString SqlServerConnection::procedureCallText(const QString &fullName, int argCount)
{
    QString text = QLatin1String("EXEC ") + procedureReference(QualifiedName::parse(fullName));
    if (argCount > 0) {
        QStringList marks;
        for (int i = 0; i < argCount; ++i)
            marks << QStringLiteral("?");
        text += QLatin1Char(' ') + marks.join(QLatin1String(", "));
    }
    return text;
}

QString SqlServerConnection::nextNumberText(const QString &table, const QString &column)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(column).hasMatch())
        throw DbError(QStringLiteral("Invalid column name '%1'.").arg(column));
    const QString target = tableReference(QualifiedName::parse(table));
    const QString col = bracket(column);
    // One UPDATE draws the number atomically on the server. Its OUTPUT goes
    // into a table variable because SQL Server refuses a bare OUTPUT clause
    // on a table that has triggers.
    return QStringLiteral("DECLARE @drawn TABLE (drawn_value bigint); "
                          "UPDATE TOP (1) %1 SET %2 = CAST(%2 AS bigint) + 1 "
                          "OUTPUT inserted.%2 INTO @drawn; "
                          "SELECT drawn_value FROM @drawn")
        .arg(target, col);
}

// ---------------------------------------------------------------------------
// Connecting

std::unique_ptr<SqlServerConnection> SqlServerConnection::connect(const SqlServerOptions &options)
{
    static std::atomic<int> serial{0};
    const QString name = QStringLiteral("nursing-station-sqlserver-%1").arg(++serial);

    QString odbcText = buildConnectionString(options);
    // Qt's ODBC driver takes a text without DRIVER= or SERVER= for the name
    // of a data source and puts "DSN=" before it itself.
    if (!odbcText.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
        && !odbcText.contains(QLatin1String("SERVER="), Qt::CaseInsensitive)
        && odbcText.trimmed().startsWith(QLatin1String("DSN="), Qt::CaseInsensitive))
        odbcText = odbcText.trimmed().mid(4);

    const QStringList secrets{options.password,
                              connectionStringValue(options.connectionString, QStringLiteral("PWD")),
                              connectionStringValue(options.connectionString, QStringLiteral("Password"))};
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kQodbc, name);
        if (!db.isValid()) {
            failure = QStringLiteral("The ODBC database driver of Qt (QODBC) is not installed.");
        } else {
            db.setDatabaseName(odbcText);
            db.setConnectOptions(QStringLiteral("SQL_ATTR_ODBC_VERSION=SQL_OV_ODBC3;SQL_ATTR_LOGIN_TIMEOUT=%1")
                                     .arg(qMax(0, options.loginTimeoutSeconds)));
            if (!db.open())
                failure = withoutSecrets(errorText(db.lastError()), secrets);
        }
    }
    if (!failure.isNull()) {
        QSqlDatabase::removeDatabase(name);
        throw DbError(failure);
    }
    return std::unique_ptr<SqlServerConnection>(new SqlServerConnection(options, name));
}

SqlServerConnection::SqlServerConnection(const SqlServerOptions &o, QString connectionName)
    : m_connectionName(std::move(connectionName))
{
    if (!o.connectionString.trimmed().isEmpty()) {
        m_serverName = connectionStringValue(o.connectionString, QStringLiteral("SERVER"));
        if (m_serverName.isEmpty())
            m_serverName = connectionStringValue(o.connectionString, QStringLiteral("SERVERNAME"));
        m_databaseName = connectionStringValue(o.connectionString, QStringLiteral("DATABASE"));
        m_hostName = connectionStringValue(o.connectionString, QStringLiteral("WSID"));
    } else {
        m_serverName = o.server;
        m_databaseName = o.database;
    }
    if (m_hostName.isEmpty())
        m_hostName = o.hostName.isEmpty() ? QSysInfo::machineHostName() : o.hostName;
}

SqlServerConnection::~SqlServerConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            // ODBC refuses to disconnect in the middle of a transaction.
            if (m_transactionDepth > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void SqlServerConnection::moveToThread(QThread *thread)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.driver() && thread)
        db.driver()->moveToThread(thread);
}

// ---------------------------------------------------------------------------
// Statements

bool SqlServerConnection::applyQueryTimeout(QSqlQuery &query, int seconds)
{
    if (seconds < 0 || !query.driver() || !query.result())
        return false;
    // Only a handle of Qt's ODBC driver is an ODBC statement handle.
    if (qstrcmp(query.driver()->metaObject()->className(), "QODBCDriver") != 0)
        return false;
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(SQLHANDLE)))
        return false;
    const SQLHANDLE stmt = *static_cast<const SQLHANDLE *>(handle.constData());
    if (!stmt)
        return false;
    static const SetStmtAttrFn setStmtAttr = resolveSetStmtAttr();
    if (!setStmtAttr)
        return false;
    const SQLRETURN r = setStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT,
                                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), SQL_IS_UINTEGER);
    return SQL_SUCCEEDED(r);
}

void SqlServerConnection::fail(const QSqlQuery &query, const QString &sql) const
{
    throw DbError(errorText(query.lastError()), sql);
}

QSqlQuery SqlServerConnection::run(const QString &sql, const Params &params)
{
    checkNoNul(params);
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(sql))
        fail(query, sql);
    applyQueryTimeout(query, commandTimeout());
    for (const Param &p : params)
        query.addBindValue(toBindValue(p));
    if (!query.exec())
        fail(query, sql);
    return query;
}

Recordset SqlServerConnection::open(const QString &sql, const Params &params)
{
    QSqlQuery query = run(sql, params);
    Recordset result;
    for (;;) {
        if (query.isSelect()) {
            const QSqlRecord record = query.record();
            const int n = record.count();
            QStringList names;
            names.reserve(n);
            for (int i = 0; i < n; ++i)
                names << record.fieldName(i);
            Recordset rows(names);
            while (query.next()) {
                QList<QVariant> row;
                row.reserve(n);
                for (int i = 0; i < n; ++i)
                    row << fromDriverValue(query.value(i), record.field(i));
                rows.appendRow(std::move(row));
            }
            if (query.lastError().isValid())
                fail(query, sql);
            result = std::move(rows);
        }
        // A procedure may answer several results (and raise its error only
        // after the first); the program works with the last that has columns.
        if (!query.nextResult()) {
            if (query.lastError().isValid())
                fail(query, sql);
            break;
        }
    }
    return result;
}

int SqlServerConnection::execute(const QString &sql, const Params &params)
{
    QSqlQuery query = run(sql, params);
    const int affected = query.numRowsAffected();
    // An error raised later in a batch surfaces only when its results are
    // walked through.
    while (query.nextResult()) {
    }
    if (query.lastError().isValid())
        fail(query, sql);
    return affected;
}

Recordset SqlServerConnection::callProcedure(const QString &fullName, const Params &args)
{
    if (refusesCutArguments())
        checkArgumentSizes(fullName, args);
    return open(procedureCallText(fullName, int(args.size())), args);
}

void SqlServerConnection::checkArgumentSizes(const QString &fullName, const Params &args)
{
    const bool anyText = std::any_of(args.cbegin(), args.cend(), [](const Param &a) {
        return a.kind() == Param::Kind::Text && !a.text().isEmpty();
    });
    if (!anyText)
        return;
    const QualifiedName name = QualifiedName::parse(fullName);
    const QString key = name.canonical().toUpper();
    auto it = m_parameterSizes.constFind(key);
    if (it == m_parameterSizes.cend()) {
        const QString catalog = name.database.isEmpty() ? QString() : bracket(name.database) + QLatin1Char('.');
        Recordset rs;
        try {
            rs = open(QStringLiteral("SELECT PARAMETER_NAME, CHARACTER_MAXIMUM_LENGTH FROM %1INFORMATION_SCHEMA.PARAMETERS "
                                     "WHERE SPECIFIC_NAME = ? AND IS_RESULT = 'NO' ORDER BY ORDINAL_POSITION")
                          .arg(catalog),
                      {name.object});
        } catch (const DbError &) {
            // Sizes that cannot be read are not known: the call itself
            // decides (and reports a procedure that is not there).
        }
        QList<QPair<QString, int>> sizes;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QString parameter = rs.text(0).trimmed();
            if (parameter.startsWith(QLatin1Char('@')))
                parameter.remove(0, 1);
            // NULL for types that are not text, -1 for "max".
            const qint64 declared = rs.isNull(1) ? 0 : rs.integer(1);
            sizes.append({parameter, declared > 0 && declared < std::numeric_limits<int>::max() ? int(declared) : 0});
        }
        it = m_parameterSizes.insert(key, sizes);
    }
    const QList<QPair<QString, int>> &sizes = *it;
    for (int i = 0; i < args.size() && i < sizes.size(); ++i)
        checkArgumentFits(name.object, sizes[i].first, sizes[i].second, args[i]);
}

// ---------------------------------------------------------------------------
// Transactions: SQL Server's nesting; only the outermost commit commits and
// any rollback undoes the whole transaction.

void SqlServerConnection::beginTransaction()
{
    if (m_transactionDepth == 0) {
        forgetHoldDeclaration();
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (!db.transaction()) {
            const QSqlError e = db.lastError();
            throw DbError(e.isValid() ? errorText(e) : QStringLiteral("The database driver does not support transactions."),
                          QStringLiteral("BEGIN TRANSACTION"));
        }
    }
    ++m_transactionDepth;
}

void SqlServerConnection::commitTransaction()
{
    const QString sql = QStringLiteral("COMMIT TRANSACTION");
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."), sql);
    if (m_transactionDepth > 1) {
        --m_transactionDepth;
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // On failure the transaction stays open, so that the caller's rollback
    // still has something to undo.
    if (!db.commit())
        throw DbError(errorText(db.lastError()), sql);
    m_transactionDepth = 0;
}

void SqlServerConnection::rollbackTransaction()
{
    const QString sql = QStringLiteral("ROLLBACK TRANSACTION");
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."), sql);
    m_transactionDepth = 0;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (!db.rollback())
        throw DbError(errorText(db.lastError()), sql);
}

bool SqlServerConnection::transactionStillOpen()
{
    if (m_transactionDepth == 0)
        return false;
    // A statement the server ends the transaction for (a trigger's
    // ROLLBACK, an error under XACT_ABORT) leaves the count at 0. Selecting
    // no table starts no implicit transaction of its own.
    const Recordset rs = open(transactionStillOpenText());
    return !rs.isEmpty() && rs.integer(0) > 0;
}

QString SqlServerConnection::holdText()
{
    // An application lock lives in the database it is taken in. Called
    // through the station database, every desktop's lock meets in the same
    // place, whatever database its settings open.
    return QStringLiteral("DECLARE @result int; "
                          "EXEC @result = STATION..sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
                          "@LockOwner = 'Transaction', @LockTimeout = ?; "
                          "SELECT @result AS Result");
}

int SqlServerConnection::holdWaitMs(int commandTimeoutSeconds)
{
    constexpr int kWaitMs = 30000;
    if (commandTimeoutSeconds <= 0)
        return kWaitMs;
    return std::max(0, std::min(kWaitMs, (commandTimeoutSeconds - 1) * 1000));
}

QString SqlServerConnection::holdRefusal(int result)
{
    if (result >= 0)
        return {};
    if (result == -3)
        return QStringLiteral("Another desktop was saving for this patient at the same time (deadlock). Nothing was "
                              "saved: please try again.");
    if (result == -1 || result == -2)
        return holdRefusedText();
    return QStringLiteral("The server refused the save's lock (sp_getapplock answered %1). Nothing was saved.")
        .arg(result);
}

DbError::Kind SqlServerConnection::holdRefusalKind(int result)
{
    // A wait past its time and a deadlock are another desktop's save in the
    // way, not a fault.
    return result >= -3 ? DbError::Kind::Busy : DbError::Kind::Statement;
}

void SqlServerConnection::hold(const Hold &hold)
{
    if (m_transactionDepth == 0)
        throw DbError(QStringLiteral("A save holds what it reads only inside its transaction: %1").arg(hold.resource));
    beforeLock(hold.resource);
    const QString sql = holdText();
    const Recordset rs = open(sql, {hold.resource, holdWaitMs(commandTimeout())});
    if (rs.isEmpty() || rs.fieldCount() == 0 || !rs.at(0, 0).isValid())
        throw DbError(QStringLiteral("The server did not answer whether the save's lock was granted."), sql);
    const int result = int(Recordset::valueToDecimal(rs.at(0, 0)).toInteger());
    const QString refusal = holdRefusal(result);
    if (!refusal.isEmpty())
        throw DbError(refusal, sql, holdRefusalKind(result));
}

// ---------------------------------------------------------------------------
// Metadata, number series, clock

bool SqlServerConnection::procedureExists(const QString &fullName)
{
    const QualifiedName name = QualifiedName::parse(fullName);
    const QString catalog = name.database.isEmpty() ? QString() : bracket(name.database) + QLatin1Char('.');
    const Recordset rs = open(QStringLiteral("SELECT COUNT(*) FROM %1sys.procedures WHERE name = ?").arg(catalog),
                              {name.object});
    return !rs.isEmpty() && Recordset::valueToDecimal(rs.at(0, 0)).toInteger() > 0;
}

QString SqlServerConnection::parameterCountText(const QString &fullName)
{
    const QualifiedName name = QualifiedName::parse(fullName);
    const QString catalog = name.database.isEmpty() ? QString() : bracket(name.database) + QLatin1Char('.');
    return QStringLiteral("SELECT COUNT(p.parameter_id) FROM %1sys.procedures o "
                          "LEFT OUTER JOIN %1sys.parameters p ON p.object_id = o.object_id "
                          "WHERE o.object_id = OBJECT_ID(?) GROUP BY o.object_id")
        .arg(catalog);
}

int SqlServerConnection::procedureParameterCount(const QString &fullName)
{
    const Recordset rs = open(parameterCountText(fullName), {procedureReference(QualifiedName::parse(fullName))});
    return rs.isEmpty() ? -1 : int(Recordset::valueToDecimal(rs.at(0, 0)).toInteger());
}

std::int64_t SqlServerConnection::drawNextNumber(const QString &table, const QString &column)
{
    const QString sql = nextNumberText(table, column);
    const Recordset rs = open(sql);
    if (rs.isEmpty() || rs.fieldCount() == 0 || !rs.at(0, 0).isValid())
        throw DbError(QStringLiteral("There is no row in %1 to draw the next number from.").arg(table), sql);
    return Recordset::valueToDecimal(rs.at(0, 0)).toInteger();
}

QDateTime SqlServerConnection::serverNow()
{
    const QString sql = QStringLiteral("SELECT GETDATE()");
    const Recordset rs = open(sql);
    const QDateTime now = rs.isEmpty() || rs.fieldCount() == 0 ? QDateTime() : Recordset::valueToDateTime(rs.at(0, 0));
    if (!now.isValid())
        throw DbError(QStringLiteral("The server did not answer its date and time."), sql);
    return now;
}

} // namespace db
