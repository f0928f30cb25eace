#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ProcedureCatalog.h"
#include "platform/db/SqlServerEmulation.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The server clock of the demo database: the desktop's clock, or a fixed
// instant, moved by an offset. Tests fix it so that time rules are
// deterministic.
struct ClockSetting {
    std::optional<QDateTime> fixed;
    qint64 offsetSeconds = 0;

    QDateTime now() const;
    // "fixed:2026-03-01T08:00:00", "offset:-3600" or empty.
    static ClockSetting fromText(const QString &text);
};

struct DemoOptions {
    QString path;  // the demo database file
    std::shared_ptr<const ProcedureCatalog> procedures;
    ClockSetting clock;
    QString hostName;  // default: this desktop's name
    int busyTimeoutMs = 30000;
};

// The demo hospital database: one SQLite file holding every hospital
// database's tables (named "<DB>__<table>"), reached through the same
// interface as SQL Server. SQL texts are translated from T-SQL (translations
// cached); procedures run their emulations from the catalog.
class DemoConnection : public Connection {
public:
    static std::unique_ptr<DemoConnection> open(const DemoOptions &options);
    ~DemoConnection() override;

    Backend backend() const override { return Backend::Demo; }
    Recordset open(const QString &sql, const Params &params = {}) override;
    int execute(const QString &sql, const Params &params = {}) override;
    Recordset callProcedure(const QString &fullName, const Params &args = {}) override;

    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    bool inTransaction() const override { return m_tranCount > 0; }

    bool procedureExists(const QString &fullName) override;
    int procedureParameterCount(const QString &fullName) override;
    std::int64_t drawNextNumber(const QString &table, const QString &column) override;
    QDateTime serverNow() override { return m_env.now(); }
    QString serverName() const override { return QStringLiteral("DEMO"); }
    QString databaseName() const override { return m_options.path; }
    QString hostName() const override { return m_env.hostName; }

    void setClock(const ClockSetting &clock) { m_options.clock = clock; }
    const ClockSetting &clock() const { return m_options.clock; }

    // For the builder and native procedures: SQL already in SQLite's dialect.
    // Positional '?' or named '@x' values (named: by name, without '@').
    Recordset runNative(const QString &sqliteSql, const QList<QVariant> &positional = {},
                        const QHash<QString, QVariant> *named = nullptr);
    // Runs a script of several statements already in SQLite's dialect.
    void runNativeScript(const QString &sqliteScript);
    sqlite3 *handle() const { return m_db; }

private:
    explicit DemoConnection(const DemoOptions &options);
    QString translated(const QString &tsql);
    sqlite3_stmt *prepareCached(const QString &sqliteSql);
    Recordset runStatement(sqlite3_stmt *stmt, const QString &sqlForErrors, bool collectRows, int *changes);
    void raise(const QString &sql) const;

    DemoOptions m_options;
    ServerEnvironment m_env;
    sqlite3 *m_db = nullptr;
    QHash<QString, QString> m_translations;
    QHash<QString, sqlite3_stmt *> m_statements;
    int m_tranCount = 0;
};

} // namespace db
