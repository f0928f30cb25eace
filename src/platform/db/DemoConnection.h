#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ProcedureCatalog.h"
#include "platform/db/SqlServerEmulation.h"

#include <QHash>
#include <functional>
#include <QString>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The server clock of the demo database: the desktop's clock, or a fixed
// reading, moved by an offset. Tests fix it so that time rules are
// deterministic. Its time is a clock reading (ClockReading.h): a fixed value
// is taken by its date and time, whatever its spec.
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
    // How long a write waits before the wait observer is told (a moment's
    // wait is not worth a word).
    int waitNoticeAfterMs = 300;
    // Page cache of the connection in KiB; the hospital-size file's list and
    // search pages stay in memory between calls.
    int cacheKiB = 64 * 1024;
    // Bytes of the file read through memory mapping (0: none).
    qint64 mmapBytes = qint64(256) * 1024 * 1024;
    // The file is named in the connection settings: unlike the default demo
    // file, it is not made anew when it is missing, so deleting a damaged
    // one mends nothing.
    bool named = false;
    // The opener has already found the file's folder on this computer's own
    // disk (refuseUnusableDemoFile): it is not asked of the system again.
    bool folderOnOwnDisk = false;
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
    bool transactionStillOpen() override;
    // The file's write lock, taken at once: one file holds every admission,
    // so a save's hold is the whole file's, waiting for another desktop's
    // write as long as the busy timeout (then refused with
    // busyRefusedText).
    void hold(const Hold &hold) override;
    // True while the connection holds the file's write lock (a transaction
    // that has written or holds). Reads never take it; a transaction takes
    // it at its hold or at its first writing statement, as the server takes
    // its locks.
    bool holdsWriteLock() const { return m_writeBegun; }

    // Told when a statement has waited a moment for another desktop's write
    // to end (true, repeated while it waits) and when the wait is over
    // (false), so that the window can say it is waiting. While a statement
    // waits nothing else of the program runs: no event is processed (paints,
    // posted calls, timers, typing and clicks all wait for the statement to
    // end), so nothing can reach this connection or open a box in the middle
    // of it. The observer is the only code that runs then: it paints what it
    // shows itself and must not reach this connection (a call that does is
    // refused with busyRefusedText, and what it throws is dropped).
    void setWaitObserver(std::function<void(bool waiting)> observer) { m_waitObserver = std::move(observer); }

    // Test seam: the server's application locks, which the demo file's one
    // write lock hides. `save` is another desktop's whole save, run on
    // `other` (a second connection on the same file) as the server would
    // let it run beside this connection's next save: when the two saves
    // hold no name in common, it runs after this save has taken its holds
    // and read what it decides from, just before its first write (or as
    // its transaction ends, when it writes nothing); when they share a
    // name, the other save waits for this one and runs once its
    // transaction has ended. Meanwhile this connection's holds take the
    // file's lock only at the first write, so its reads see what is
    // committed, as the server's do. Runs once.
    void setOtherSaveAfterHold(DemoConnection &other, std::function<void(Connection &)> save);

    // The refusal of a statement that waited for another desktop's save
    // longer than the busy timeout (DbError::Kind::Busy). One file holds
    // every admission, so it is the whole file that is busy.
    static QString busyRefusedText();

    bool procedureExists(const QString &fullName) override;
    int procedureParameterCount(const QString &fullName) override;
    std::int64_t drawNextNumber(const QString &table, const QString &column) override;
    // The file's data version (other connections' commits) and this
    // connection's changed rows.
    ChangeMark changeMark() override;
    QDateTime serverNow() override { return m_env.now(); }
    QString serverName() const override { return QStringLiteral("DEMO"); }
    QString databaseName() const override { return m_options.path; }
    QString hostName() const override { return m_env.hostName; }

    void setClock(const ClockSetting &clock) { m_options.clock = clock; }
    // How long a write waits for another desktop's write to end before it
    // is refused with busyRefusedText.
    void setBusyTimeout(int ms) { m_options.busyTimeoutMs = ms; }
    void setWaitNoticeAfter(int ms) { m_options.waitNoticeAfterMs = ms; }
    const ClockSetting &clock() const { return m_options.clock; }

    // For the builder and native procedures: SQL already in SQLite's dialect.
    // Positional '?' or named '@x' values (named: by name, without '@').
    Recordset runNative(const QString &sqliteSql, const QList<QVariant> &positional = {},
                        const QHash<QString, QVariant> *named = nullptr);
    // Runs a script of several statements already in SQLite's dialect.
    void runNativeScript(const QString &sqliteScript);
    sqlite3 *handle() const { return m_db; }
    // The first bytes of the database file itself (not what its write-ahead
    // log holds), read through the engine's own descriptor of the file.
    // Empty when the file is shorter.
    QByteArray fileHeader(int bytes) const;
    // The same for a file named by its path, read through a handle of the
    // engine's own. The locks SQLite keeps on a file belong to the process,
    // and closing any descriptor of the file drops them all: while one of
    // this program's connections has the file open, a descriptor the program
    // opened and closed beside the engine would leave it unlocked, and the
    // next program to close the file would take it for the last one and
    // delete the log this program still writes to. The engine keeps a
    // descriptor of a locked file open until its locks are released.
    static QByteArray fileHeaderOf(const QString &path, int bytes);
    // What an emulated procedure keeps for the caller's transaction, as the
    // server keeps a session's temporary table: the value lives until the
    // outermost transaction commits or rolls back (a call outside any
    // transaction is a transaction of its own), so that calls of one save
    // share it and the next save, even in the same second, starts without it.
    QVariant transactionValue(const QString &name) const { return m_transactionValues.value(name); }
    void setTransactionValue(const QString &name, const QVariant &value) { m_transactionValues.insert(name, value); }

private:
    explicit DemoConnection(const DemoOptions &options);
    QString translated(const QString &tsql);
    sqlite3_stmt *prepareCached(const QString &sqliteSql);
    Recordset runStatement(sqlite3_stmt *stmt, const QString &sqlForErrors, bool collectRows, int *changes);
    [[noreturn]] void raise(const QString &sql) const;
    [[noreturn]] void fail(int rc, const QString &sql) const;
    // Runs SQL of the layer's own (transaction control) without the lazy
    // write-lock rule. `sql` is one of a few fixed texts: each is prepared
    // once and kept.
    void exec(const char *sql);
    void ensureWriteTransaction();
    // The seam's steps: the other desktop's save now, or after this
    // transaction when it must wait for one of this one's names.
    void runOtherSave();
    void runWaitingOtherSave();
    bool procedureWrites(const EmulatedProcedure &proc);
    struct FoundProcedure {
        const EmulatedProcedure *proc = nullptr;
        QString shortName;  // the name without its database, as the server's errors give it
    };
    FoundProcedure findProcedure(const QString &fullName);
    // Runs an SQL procedure's statements with the arguments by parameter,
    // keeping them prepared for its next call; the result of the last
    // statement that answers columns.
    Recordset runProcedureStatements(const EmulatedProcedure &proc, const QList<QVariant> &values);
    static int onBusy(void *self, int count);
    void tellWaiting(bool waiting);
    void endWait();
    // Throws the busy refusal when called from inside the wait observer:
    // the waiting statement is still in progress on this connection.
    void refuseWhileWaiting(const QString &sql) const;

    DemoOptions m_options;
    // Tells this connection's change marks from another's.
    std::uint64_t m_serial = 0;
    ServerEnvironment m_env;
    sqlite3 *m_db = nullptr;
    QHash<QString, QString> m_translations;
    QHash<QString, sqlite3_stmt *> m_statements;
    int m_tranCount = 0;
    QHash<QString, QVariant> m_transactionValues;
    bool m_writeBegun = false;
    QHash<QString, bool> m_procWrites;
    // An emulated procedure's statements, prepared at its first call and
    // kept by the connection until it closes (the statement cache's limit
    // does not drop them: the catalogue bounds them), each with the
    // procedure's parameter (by its position) for each of its markers.
    // SQLite prepares a kept statement again by itself when the schema has
    // changed since.
    struct KeptStatement {
        sqlite3_stmt *stmt = nullptr;
        QList<int> arguments;
    };
    QHash<QString, QList<KeptStatement>> m_procStatements;
    // Gives each statement the procedure's parameter (by its position) for
    // each of its markers; false when a marker names none.
    static bool markArguments(const EmulatedProcedure &proc, QList<KeptStatement> &statements);
    // The procedures found by the names the callers give (the catalogue
    // does not change while a connection uses it).
    QHash<QString, FoundProcedure> m_procByName;
    // The layer's own transaction-control statements, prepared once.
    QHash<const char *, sqlite3_stmt *> m_controlStatements;
    // What a cached statement answered last time: a statement run again
    // mostly answers as much again, with the same columns. The columns
    // (names, date columns) are read from SQLite once, and again only when
    // SQLite has prepared the statement anew since (its tables changed).
    struct SizeHint {
        int rows = 0;
        qsizetype textBytes = 0;
        Recordset columns;  // no rows
        int columnsPrepared = -1;  // SQLite's count of new preparations then
    };
    QHash<sqlite3_stmt *, SizeHint> m_rowHints;
    std::function<void(bool)> m_waitObserver;
    qint64 m_waitStartedMs = 0;
    bool m_waitShown = false;
    bool m_waitingForLock = false;
    // The seam's other desktop and its save, until it has run.
    DemoConnection *m_otherDesktop = nullptr;
    std::function<void(Connection &)> m_otherSave;
    std::function<void(Connection &)> m_otherSaveWaiting;
    // On the other desktop's connection: the names this desktop's save
    // holds while the other save runs.
    QStringList m_namesHeldElsewhere;
};

// The text of an error of the demo database as the server words it: a
// value too long for its column names the table and column, a damaged file
// names the file and how to start again (for a file named in the settings,
// by another file, not by a new one made at the next start).
QString demoErrorText(int code, const QString &sqliteMessage, const QString &path, bool named = false);

// Refuses, before SQLite opens it, a demo file the program cannot work
// with: a file in a network folder (DemoFolderDisk.h), a folder in the
// file's place, a file this user may not write to, or
// a -wal or -shm file beside it that this user may not write (left by
// another program). Opening a file only to find it read-only would leave
// its journal files beside it, read-only like the file, and every save
// would fail even after the file is made writable. Does nothing for a path
// where there is nothing yet.
// folderOnOwnDisk: the network folder's test was made already.
void refuseUnusableDemoFile(const QString &path, bool named = false, bool folderOnOwnDisk = false);

// The words for a demo file that cannot be made, made anew or written
// because its folder (or, when the folder is not made yet, the nearest
// parent that exists) is read-only for this user, with the reason the
// attempt gave; empty when the folder is writable.
QString unwritableDemoFolderText(const QString &path, const QString &reason);

} // namespace db
