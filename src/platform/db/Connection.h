#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Param.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <memory>

namespace db {

// What a save that decides from what it reads (what is left of an issue,
// whether an order changed since the window opened, whether an exam is
// already requested) holds from the start of its transaction until the
// transaction ends, so that no other desktop's save can change what it
// decides from in between. Saves of one admission hold the same resource;
// a second desktop's save of it waits, or is refused, until the first ends.
//
// The rule for every save of an admission: it takes the hold first
// (Transaction tx(conn, Hold::admission(id))), and inside that transaction
// checks again every condition the window let it through on (an open tank,
// unpaid assessments, a pending notice, the order unchanged...), refusing
// with the window's own message when one no longer holds. The window's own
// check, made before its question and sign-in boxes, is only a hint; those
// boxes stay outside the transaction. A save that changes what such a check
// reads takes the hold too, even when it decides nothing itself: on SQL
// Server the hold orders only the saves that take it.
//
// Every transaction says where it begins what it holds, even when that is
// nothing: an admission, an employee's rights, the walk-ins (whose saves
// share no admission), or nothing because the save only adds a record of
// its own that no other save decides from.
struct Hold {
    QString resource;  // empty: nothing to take
    static Hold admission(const QString &admissionId)
    {
        return {QStringLiteral("NursingStation/admission/") + admissionId.trimmed().toUpper()};
    }
    static Hold employeeRights(const QString &employeeId)
    {
        return {QStringLiteral("NursingStation/rights/") + employeeId.trimmed().toUpper()};
    }
    // What belongs to the patient rather than to one stay (the allergies):
    // two open stays of one patient share it.
    static Hold patient(const QString &hospitalNumber)
    {
        return {QStringLiteral("NursingStation/patient/") + hospitalNumber.trimmed().toUpper()};
    }
    // A room's occupancy: a save that moves a patient into a room, or
    // back into the room a patient left, decides from who is in it.
    static Hold room(const QString &roomId)
    {
        return {QStringLiteral("NursingStation/room/") + roomId.trimmed().toUpper()};
    }
    static Hold walkIns() { return {QStringLiteral("NursingStation/walkins")}; }
    // One request sent to the operating-room schedule (the first and last
    // values of its revoke), or to hemodialysis (its key): two desktops
    // revoking it exclude each other; nothing else the ward does changes a
    // request already sent.
    static Hold orScheduleRequest(const QString &first, const QString &last)
    {
        return {QStringLiteral("NursingStation/orschedule/") + first.trimmed().toUpper() + QLatin1Char('/')
                + last.trimmed().toUpper()};
    }
    static Hold hemodialysisRequest(const QString &requestNum)
    {
        return {QStringLiteral("NursingStation/hemodialysis/") + requestNum.trimmed().toUpper()};
    }
    static Hold ownRecordOnly() { return {}; }
    bool takes() const { return !resource.isEmpty(); }
};

// The one connection of the program to the hospital database. SQL texts are
// constants of the program written in the hospital's dialect (T-SQL) with
// '?' placeholders; every value goes in as a bound parameter. Every failure
// raises DbError.
class Connection {
public:
    enum class Backend { SqlServer, Demo };

    virtual ~Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    virtual Backend backend() const = 0;

    // Runs a statement that returns rows and fetches them all.
    virtual Recordset open(const QString &sql, const Params &params = {}) = 0;
    // Runs a statement that returns no rows; answers the rows affected.
    virtual int execute(const QString &sql, const Params &params = {}) = 0;
    // Calls a stored procedure by its full name ("STATION..sp_Name") with its
    // arguments in order; answers the rows of its last result (may be empty).
    virtual Recordset callProcedure(const QString &fullName, const Params &args = {}) = 0;

    // Transactions nest as on SQL Server: an inner begin only counts, only
    // the outermost commit commits, and a rollback at any depth undoes the
    // whole transaction, the outer caller's work included, and ends it. After
    // an inner rollback the outer caller's commit fails ("no corresponding
    // BEGIN TRANSACTION"); its Transaction's own rollback on leaving is then
    // a harmless no-op. So an inner failure must reach the outermost caller
    // (let the exception pass) rather than be caught and carried on from.
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;
    virtual bool inTransaction() const = 0;
    // Whether the engine itself still keeps the transaction open, asked of
    // it once the transaction has written: a failed statement may make the
    // engine undo the whole transaction (a full disk, a trigger that rolls
    // back) while the count above still says open. Demo database: the
    // file's autocommit state; SQL Server: @@TRANCOUNT. A stand-in
    // connection of a test answers its count.
    virtual bool transactionStillOpen() { return inTransaction(); }

    // Takes `hold` for the current transaction (it ends with the outermost
    // commit or rollback), waiting while another desktop's save holds it; a
    // wait that lasts too long fails with DbError and nothing is held. Call
    // it first in the transaction (Transaction's constructor does), before
    // the reads the save decides from. SQL Server: an exclusive application
    // lock owned by the transaction. Demo database: the file's write lock,
    // taken at once. Reads outside a save never wait for it. A stand-in
    // connection of a test has nothing to hold.
    virtual void hold(const Hold &hold) { (void)hold; }

    // The outermost transaction's declaration of what it holds (Transaction
    // makes it; a save never calls it itself). Takes the hold when it names
    // one. A connection that stands in front of another passes it on.
    // An inner transaction's hold must be one its outer transaction took
    // already: taking a further name in the middle of a save breaks the one
    // order in which saves take their names, and two saves taking them in
    // opposite orders wait for each other for ever on the server. With the
    // test guard on, such an inner hold is refused (innerHoldText).
    virtual void declareHold(const Hold &hold, bool outermost)
    {
        if (outermost)
            m_holdDeclared = true;
        if (!hold.takes())
            return;
        if (!outermost && m_refuseUndeclaredWrites && !m_heldNames.contains(hold.resource, Qt::CaseInsensitive))
            throw DbError(innerHoldText(hold.resource));
        this->hold(hold);
        if (!m_heldNames.contains(hold.resource, Qt::CaseInsensitive))
            m_heldNames << hold.resource;
    }
    // The names the current transaction holds, in the order taken.
    const QStringList &heldNames() const { return m_heldNames; }

    // Test guard: while on, a write inside a transaction that declared no
    // hold fails with DbError (undeclaredWriteText), so that a save written
    // without saying what it holds is caught by its tests, and an inner
    // transaction that holds a name its outer one does not is refused
    // (innerHoldText). Off by default: a harness that wraps a save in a bare
    // transaction of its own, to roll it back, is not a save.
    void setRefuseUndeclaredWrites(bool on) { m_refuseUndeclaredWrites = on; }
    bool refusesUndeclaredWrites() const { return m_refuseUndeclaredWrites; }
    static QString innerHoldText(const QString &resource)
    {
        return QStringLiteral("An inner transaction holds %1, which its outer transaction does not: a save takes "
                              "every name it needs where its outermost transaction begins, in one order.")
            .arg(resource);
    }
    static QString undeclaredWriteText()
    {
        return QStringLiteral("A write inside a transaction that declared no hold: the save must say where its "
                              "transaction begins what it holds (Hold::admission, employeeRights, walkIns or "
                              "ownRecordOnly).");
    }

    // Test seam: `hook` runs once, at the latest moment before this
    // connection's transaction takes its first lock (a hold, or on the demo
    // database its first write), with nothing held yet; it is told the
    // resource held, empty when a write takes the lock. A test runs another
    // desktop's whole save there.
    void setBeforeLockHook(std::function<void(const QString &resource)> hook) { m_beforeLock = std::move(hook); }

    // The two metadata probes of the program. They never change the
    // connection's current database.
    virtual bool procedureExists(const QString &fullName) = 0;
    // The number of parameters of the procedure that a call of `fullName`
    // runs; -1 when the procedure does not exist.
    virtual int procedureParameterCount(const QString &fullName) = 0;
    // The same, read once per name on this connection and kept as long as
    // the connection lives: the version of a procedure decides the argument
    // list of calls made at every posting and print (a procedure changed on
    // the server is seen from the next sign-in). A failed read is not kept:
    // it raises DbError again at the next asking.
    int knownParameterCount(const QString &fullName);

    // The ward's number series (charge slips, assessments, credit memos):
    // adds one to the counter column of the first row of the table and
    // answers the new value. Runs inside the caller's transaction when there
    // is one, else in its own; two desktops never draw the same number.
    // The table and column are names of the program, never user text.
    virtual std::int64_t drawNextNumber(const QString &table, const QString &column) = 0;

    // A mark of what the database holds, for a reader that keeps what it
    // read: two equal known marks of one connection mean that no statement
    // of this connection changed a row and no other connection committed in
    // between. An unknown mark (the default; SQL Server) tells nothing, so
    // the reader reads again.
    struct ChangeMark {
        std::uint64_t connection = 0;  // 0: unknown
        std::int64_t others = 0;
        std::int64_t own = 0;
        bool known() const { return connection != 0; }
        bool operator==(const ChangeMark &) const = default;
    };
    virtual ChangeMark changeMark() { return {}; }

    // The database server's clock.
    virtual QDateTime serverNow() = 0;

    virtual QString serverName() const = 0;
    virtual QString databaseName() const = 0;
    // The desktop's name as the database records it (HOST_NAME()).
    virtual QString hostName() const = 0;

    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }
    int commandTimeout() const { return m_commandTimeout; }

    // SQL Server cuts a text argument longer than its procedure parameter's
    // declared size without a word, and the procedure then stores the cut
    // text. While this guard is on (the default) callProcedure refuses such
    // an argument instead, raising DbError (argumentTooLongText) before the
    // procedure runs, so that nothing is stored cut. The demo database's
    // own tests switch it off to see the server's cut emulated.
    void setRefuseCutArguments(bool on) { m_refuseCutArguments = on; }
    bool refusesCutArguments() const { return m_refuseCutArguments; }

    // The refusal's text: the procedure's short name, the parameter without
    // its '@', its declared size and the argument's length in characters.
    static QString argumentTooLongText(const QString &procedure, const QString &parameter, int declared, int given);
    // The refusal of a save whose hold waited too long for another desktop's.
    static QString holdRefusedText();

protected:
    Connection() = default;

    // Runs the test seam's hook, if any, once.
    void beforeLock(const QString &resource)
    {
        if (!m_beforeLock)
            return;
        const auto hook = std::move(m_beforeLock);
        m_beforeLock = nullptr;
        hook(resource);
    }

    // The back end forgets the declaration when an outermost transaction
    // begins, and declares one it begins for a statement of its own.
    void forgetHoldDeclaration()
    {
        m_holdDeclared = false;
        m_heldNames.clear();
    }
    void declareOwnStatement() { m_holdDeclared = true; }
    // Throws undeclaredWriteText, naming `sql`, when the guard is on and the
    // current transaction declared no hold.
    void refuseUndeclaredWrite(const QString &sql) const
    {
        if (m_refuseUndeclaredWrites && !m_holdDeclared)
            throw DbError(undeclaredWriteText(), sql);
    }

    // Throws the refusal when the guard is on, the argument is text and it
    // is longer than `declared` characters (0: no limit).
    void checkArgumentFits(const QString &procedure, const QString &parameter, int declared, const Param &argument) const;

private:
    int m_commandTimeout = 120;
    bool m_refuseCutArguments = true;
    bool m_refuseUndeclaredWrites = false;
    bool m_holdDeclared = false;
    QStringList m_heldNames;
    std::function<void(const QString &)> m_beforeLock;
    // knownParameterCount's answers, by canonical name in upper case.
    QHash<QString, int> m_parameterCounts;
};

// Rolls back unless committed. Begun with what the save holds:
// Transaction tx(conn, Hold::admission(id)); an inner one joins the outer
// transaction, whose declaration is the one that counts.
class Transaction {
public:
    Transaction(Connection &conn, const Hold &hold) : Transaction(conn, QList<Hold>{hold}) {}
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_conn.rollbackTransaction();
            } catch (...) {
            }
        }
    }
    // A save that needs several names takes them in one fixed order (by
    // name), whatever order its caller lists them in, so that two saves
    // needing the same two names never wait for each other for ever.
    Transaction(Connection &conn, QList<Hold> holds) : m_conn(conn)
    {
        std::sort(holds.begin(), holds.end(),
                  [](const Hold &a, const Hold &b) { return a.resource.compare(b.resource, Qt::CaseInsensitive) < 0; });
        const bool outermost = !m_conn.inTransaction();
        m_conn.beginTransaction();
        try {
            if (holds.isEmpty())
                holds << Hold::ownRecordOnly();
            for (const Hold &h : holds)
                m_conn.declareHold(h, outermost);
        } catch (...) {
            try {
                m_conn.rollbackTransaction();
            } catch (...) {
            }
            throw;
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit()
    {
        m_conn.commitTransaction();
        m_done = true;
    }
    void rollback()
    {
        m_done = true;
        m_conn.rollbackTransaction();
    }

private:
    Connection &m_conn;
    bool m_done = false;
};

// Splits "STATION..sp_Name", "station.dbo.sp_Name" or "[STATION].[dbo].[sp_Name]"
// into its database and object names; the database is upper-cased and empty
// when the name has none. Throws DbError on a name that is not of that form.
struct QualifiedName {
    QString database;
    QString object;
    static QualifiedName parse(const QString &fullName);
    // "STATION..sp_Name"
    QString canonical() const;
};

} // namespace db
