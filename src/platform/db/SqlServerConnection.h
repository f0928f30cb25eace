#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

class QSqlField;
class QThread;
class QSqlQuery;

namespace db {

// Where the hospital's SQL Server is and how to log in to it. The program
// reaches it through Qt's ODBC driver, on Linux through unixODBC and FreeTDS.
struct SqlServerOptions {
    // The ODBC driver's name as registered in odbcinst.ini.
    QString driver = QStringLiteral("FreeTDS");
    QString server;
    int port = 1433;
    QString database;
    QString user;
    QString password;
    QString tdsVersion = QStringLiteral("7.4");
    // When set, handed to ODBC as it is instead of the fields above.
    QString connectionString;
    // The desktop's name as the server records it (WSID, HOST_NAME());
    // empty means the machine's host name.
    QString hostName;
    QString applicationName = QStringLiteral("Nursing Station");
    int loginTimeoutSeconds = 15;
};

// The production back end: the hospital's SQL Server through QODBC. SQL texts
// are T-SQL and go to the server unchanged; every value is a bound '?'.
class SqlServerConnection : public Connection {
public:
    // Throws DbError with the driver's text (never the password) when the
    // server cannot be reached or refuses the login.
    static std::unique_ptr<SqlServerConnection> connect(const SqlServerOptions &options);
    ~SqlServerConnection() override;

    Backend backend() const override { return Backend::SqlServer; }

    Recordset open(const QString &sql, const Params &params = {}) override;
    int execute(const QString &sql, const Params &params = {}) override;
    Recordset callProcedure(const QString &fullName, const Params &args = {}) override;

    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    bool inTransaction() const override { return m_transactionDepth > 0; }
    // Asks the server's @@TRANCOUNT (transactionStillOpenText).
    bool transactionStillOpen() override;
    // An exclusive application lock (sp_getapplock) on the hold's resource,
    // taken in the station database whatever database the connection opened
    // (a lock lives in one database), owned by the transaction: the server
    // lets it go at the commit or rollback. A lock not granted (a wait past
    // holdWaitMs, a deadlock) is refused with DbError.
    void hold(const Hold &hold) override;

    bool procedureExists(const QString &fullName) override;
    int procedureParameterCount(const QString &fullName) override;

    std::int64_t drawNextNumber(const QString &table, const QString &column) override;

    QDateTime serverNow() override;

    QString serverName() const override { return m_serverName; }
    QString databaseName() const override { return m_databaseName; }
    QString hostName() const override { return m_hostName; }

    // Hands the connection to another thread: Qt's SQL connections are used
    // only on the thread that owns them. Called on the owning thread (the
    // sign-in opens the connection on a worker and hands it to the UI).
    void moveToThread(QThread *thread);

    // The name under which the connection is registered with QSqlDatabase.
    QString connectionName() const { return m_connectionName; }

    // The ODBC connection text for the options: the raw connectionString when
    // set, else DRIVER/SERVER/PORT/DATABASE/UID/PWD/... built from the fields
    // with values braced where ODBC needs it.
    static QString buildConnectionString(const SqlServerOptions &options);
    // Puts a value in braces when ODBC would otherwise misread it (a ';', a
    // leading '{', blanks at either end); '}' inside braces is doubled.
    static QString quoteConnectionValue(const QString &value);
    // The value of one keyword of an ODBC connection text (letter case of
    // the keyword ignored, braces removed); empty when absent.
    static QString connectionStringValue(const QString &connectionString, const QString &keyword);

    // "EXEC [STATION]..[sp_Name] ?, ?" for a validated procedure name.
    // Throws DbError on a name that is not a plain (or bracketed) identifier.
    static QString procedureCallText(const QString &fullName, int argCount);
    // The batch of a hold: STATION..sp_getapplock, its two values the
    // resource and the wait in milliseconds; it answers the lock's result.
    static QString holdText();
    // What the hold waits at most for another desktop's: less than the
    // command timeout (seconds, 0: none), so that the server answers first.
    static int holdWaitMs(int commandTimeoutSeconds);
    // The error of a hold that sp_getapplock answered with `result`; empty
    // when the lock was granted (0, or 1 after a wait).
    static QString holdRefusal(int result);
    // The kind of that refusal: Busy for another desktop's save in the way
    // (a wait past its time, a deadlock), Statement for any other answer.
    static DbError::Kind holdRefusalKind(int result);
    // The one catalogue query of procedureParameterCount, in the named
    // database's catalogue: the parameters of the procedure that OBJECT_ID
    // of its one value finds, that value being the name as the call sends
    // it (the procedure the call runs, in the schema the server resolves the
    // call to, not a namesake of another schema). No row: no procedure.
    // Throws DbError on a name that is not one.
    static QString parameterCountText(const QString &fullName);
    // The question of transactionStillOpen: the server's transaction count.
    static QString transactionStillOpenText() { return QStringLiteral("SELECT @@TRANCOUNT"); }
    // The batch that adds one to the counter column of the first row of the
    // table and selects the new value. Throws DbError on a bad name.
    static QString nextNumberText(const QString &table, const QString &column);

    // One value as Qt's ODBC driver delivered it (HighPrecision), in the types
    // the program reads: NULL an invalid QVariant, whole numbers qlonglong,
    // decimal/numeric/money db::Decimal, float/real double, dates QDateTime.
    static QVariant fromDriverValue(const QVariant &value, const QSqlField &field);

    // Sets the ODBC query timeout of a prepared statement; false when the
    // driver's statement handle or the ODBC library cannot be reached.
    static bool applyQueryTimeout(QSqlQuery &query, int seconds);

private:
    SqlServerConnection(const SqlServerOptions &options, QString connectionName);

    QSqlQuery run(const QString &sql, const Params &params);
    [[noreturn]] void fail(const QSqlQuery &query, const QString &sql) const;
    // Refuses a text argument longer than its parameter's declared size
    // (read from the server once per procedure and kept).
    void checkArgumentSizes(const QString &fullName, const Params &args);

    QString m_connectionName;
    QString m_serverName;
    QString m_databaseName;
    QString m_hostName;
    int m_transactionDepth = 0;
    // Per procedure (canonical name, upper case): its parameters' names and
    // declared text sizes in order (0: not text or no limit).
    QHash<QString, QList<QPair<QString, int>>> m_parameterSizes;
};

} // namespace db
