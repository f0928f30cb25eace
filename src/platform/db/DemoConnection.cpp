#include "platform/db/DemoConnection.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/DbRefusal.h"
#include "platform/db/DemoFolderDisk.h"
#include "platform/db/TsqlTranslator.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <atomic>
#include <chrono>
#include <sqlite3.h>

namespace db {

QDateTime ClockSetting::now() const
{
    // The desktop's clock stands in for the server's: its reading, what the
    // desktop's clock shows now.
    const QDateTime base = clockReading(fixed ? *fixed : QDateTime::currentDateTime());
    return base.addSecs(offsetSeconds);
}

ClockSetting ClockSetting::fromText(const QString &text)
{
    ClockSetting c;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return c;
    if (t.startsWith(QLatin1String("fixed:"), Qt::CaseInsensitive)) {
        // A reading of the server's clock, valid in every zone of the
        // desktop ("2027-03-14T02:30:00" too, which New York skips); other
        // ISO forms ("2026-03-01T08:00") as the clock reading they name.
        const QString value = t.mid(6).trimmed();
        QDateTime dt = parseDemoDateTime(value);
        if (!dt.isValid())
            dt = clockReading(QDateTime::fromString(value, Qt::ISODate));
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
        const QString text = v.toString();
        checkNoNul(text, index);
        const QByteArray t = text.toUtf8();
        sqlite3_bind_text(stmt, index, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
}

// The folder of a file, or the nearest of its parents that exists when the
// folder is not made yet, when this user may not write there: a file cannot
// be made there, nor made anew beside itself, nor written with the journal
// files SQLite keeps beside it. Empty when the folder is writable.
QString unwritableFolderFor(const QString &path)
{
    const QFileInfo file(path);
    QString folder = file.absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return {};
        folder = parent;
    }
    return QFileInfo(folder).isWritable() ? QString() : folder;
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

// The error of a failed SQLite call. The file's write lock kept by another
// desktop's save past the busy timeout is a refusal in the program's own
// words, the same on every save path, not SQLite's "database is locked".
DbError demoError(int code, const QString &sqliteMessage, const QString &path, bool named, const QString &sql)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY)
        return DbError(DemoConnection::busyRefusedText(), sqlText(sql), DbError::Kind::Busy);
    const bool damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    // A write the disk refused (an I/O error, a full disk) is a fault of the
    // computer, not of the statement: IT needs the engine's words and the
    // statement, whichever window shows the error.
    const bool atTheDisk = primary == SQLITE_IOERR || primary == SQLITE_FULL;
    if (damaged || primary == SQLITE_READONLY || atTheDisk) {
        // The engine's own words can quote the damaged bytes of a schema
        // page, or name an inner cause: they are for the program's log. The
        // user is told what is wrong and what to do.
        app::programLog(QStringLiteral("The demo database %1 failed: %2%3")
                            .arg(path, sqliteMessage, sql.isEmpty() ? QString() : QStringLiteral("\n") + sqlText(sql)));
        return DbError(demoErrorText(code, QString::fromUtf8(sqlite3_errstr(primary)), path, named), sqlText(sql),
                       damaged ? DbError::Kind::Damaged : DbError::Kind::Statement);
    }
    return DbError(demoErrorText(code, sqliteMessage, path, named), sqlText(sql), DbError::Kind::Statement);
}

} // namespace

DemoConnection::DemoConnection(const DemoOptions &options) : m_options(options)
{
    static std::atomic<std::uint64_t> serials{0};
    m_serial = ++serials;
    m_env.hostName = options.hostName.isEmpty() ? QSysInfo::machineHostName() : options.hostName;
    m_env.now = [this] { return m_options.clock.now(); };
}

DemoConnection::~DemoConnection()
{
    for (sqlite3_stmt *s : std::as_const(m_statements))
        sqlite3_finalize(s);
    for (const auto &statements : std::as_const(m_procStatements))
        for (const KeptStatement &k : statements)
            sqlite3_finalize(k.stmt);
    for (sqlite3_stmt *s : std::as_const(m_controlStatements))
        sqlite3_finalize(s);
    if (m_db)
        sqlite3_close_v2(m_db);
}

QString unwritableDemoFolderText(const QString &path, const QString &reason)
{
    // On a file system mounted read-only, rights are not what is wrong.
    const QString readOnly = readOnlyFileSystemText(path);
    if (!readOnly.isEmpty())
        return readOnly;
    const QString folder = unwritableFolderFor(path);
    if (folder.isEmpty())
        return {};
    return QStringLiteral("The folder %1 of the demo database cannot be written (it is read-only for this user: %2). "
                          "The program makes the demo database there and must write to it (the station log, every "
                          "save): make the folder writable for this user.")
        .arg(QDir::toNativeSeparators(folder), reason);
}

namespace {

// The refusal of a demo file the program may not write to, saying what is
// read-only: the file itself, or its folder, where SQLite makes the file's
// write-ahead log and shared-memory index beside it. The engine's own words
// are for the program's log.
DbRefusal readOnlyRefusal(const DemoOptions &options, const QString &sqliteMessage)
{
    app::programLog(QStringLiteral("The demo database %1 cannot be written: %2").arg(options.path, sqliteMessage));
    return DbRefusal(demoErrorText(SQLITE_READONLY, QString(), options.path, options.named));
}

// The files SQLite keeps beside a demo file in write-ahead logging, which
// this user may not write: made by another program with rights of its own
// (a tool that read the file while it was read-only leaves them read-only
// like the file). SQLite would open the file and answer every save with
// "attempt to write a readonly database".
QStringList unwritableJournalsOf(const QString &path)
{
    QStringList out;
    for (const char *suffix : {"-wal", "-shm"}) {
        const QFileInfo journal(path + QLatin1String(suffix));
        if (journal.exists() && !journal.isWritable())
            out << journal.filePath();
    }
    return out;
}

// What the user must do about journals this user may not write. A -shm file
// is only an index of the -wal file, and a -wal file that holds nothing
// holds no save: with every program closed, deleting them is safe. A -wal
// file with saves in it must be kept.
QString unwritableJournalsText(const QString &path, const QStringList &journals)
{
    bool holdsSaves = false;
    for (const QString &journal : journals)
        holdsSaves = holdsSaves || (journal.endsWith(QLatin1String("-wal")) && QFileInfo(journal).size() > 0);
    const QString named = journals.size() == 1
                              ? QStringLiteral("The file %1 beside the demo database %2 is")
                                    .arg(QDir::toNativeSeparators(journals.first()), path)
                              : QStringLiteral("The files %1 and %2 beside the demo database %3 are")
                                    .arg(QDir::toNativeSeparators(journals.first()),
                                         QDir::toNativeSeparators(journals.last()), path);
    const bool one = journals.size() == 1;
    const QString them = one ? QStringLiteral("it") : QStringLiteral("them");
    const QString fix = holdsSaves ? QStringLiteral("make %1 writable for this user (keep the -wal file: it holds "
                                                    "saves not yet in the demo database)")
                                         .arg(them)
                                   : one ? QStringLiteral("delete that file, or make it writable for this user")
                                         : QStringLiteral("delete those files, or make them writable for this user");
    return QStringLiteral("%1 read-only for this user (another program made %2 with rights of its own). The program "
                          "must write to %2 with the demo database (the station log, every save): close every "
                          "program that uses the demo database, then %3.")
        .arg(named, them, fix);
}

// The words for a demo file that is there and that this user may not write
// to, or beside which lie journal files this user may not write; empty when
// neither.
QString unwritableFileText(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists() && !file.isWritable())
        return QStringLiteral("The demo database %1 is read-only (this user may not write to the file). The program must "
                              "write to it (the station log, every save): make the file and its folder writable for "
                              "this user.")
            .arg(path);
    const QStringList journals = unwritableJournalsOf(path);
    return journals.isEmpty() ? QString() : unwritableJournalsText(path, journals);
}

// The words for a demo database this user cannot write to, naming what is
// read-only: the file itself, a journal file beside it, or its folder, where
// SQLite makes the journal files.
QString readOnlyText(const QString &path)
{
    const QString emergency = emergencyReadOnlyText(path);
    if (!emergency.isEmpty())
        return emergency;
    const QString readOnly = readOnlyFileSystemText(path);
    if (!readOnly.isEmpty())
        return readOnly;
    const QString unwritable = unwritableFileText(path);
    if (!unwritable.isEmpty())
        return unwritable;
    const QString folder = unwritableDemoFolderText(
        path, QStringLiteral("the files %1-wal and %1-shm that the demo database keeps beside it cannot be made")
                  .arg(QFileInfo(path).fileName()));
    if (!folder.isEmpty())
        return folder;
    return QStringLiteral("The demo database %1 cannot be written; the program's log tells why. The program must write "
                          "to it (the station log, every save): close the program and start it again.")
        .arg(path);
}

} // namespace

void refuseUnusableDemoFile(const QString &path, bool named, bool folderOnOwnDisk)
{
    if (!folderOnOwnDisk)
        refuseDemoFileInNetworkFolder(path, named);
    const QFileInfo file(path);
    if (file.isDir()) {
        throw DbRefusal(named ? QStringLiteral("The demo database %1 named by demoFile in the connection settings is a "
                                               "folder, not a file. Name the demo database's file by demoFile, or remove "
                                               "the setting to use the default demo database.")
                                    .arg(path)
                              : QStringLiteral("The demo database %1 is a folder, not a file. Close the program and move "
                                               "that folder away: at the next start a new demo database is made in its "
                                               "place.")
                                    .arg(path));
    }
    // A file system mounted read-only takes no file and no save, whatever
    // the rights of the file and its folder say.
    const QString readOnly = readOnlyFileSystemText(path);
    if (!readOnly.isEmpty()) {
        app::programLog(QStringLiteral("Refused at opening: %1").arg(readOnly));
        throw DbRefusal(readOnly);
    }
    if (!file.exists())
        return;
    // Refused before SQLite opens the file: even a reading of a file in
    // write-ahead logging leaves its journal files beside it, read-only like
    // the file, and they would outlast the user's mending of the file.
    const QString unwritable = unwritableFileText(path);
    if (!unwritable.isEmpty()) {
        app::programLog(QStringLiteral("Refused at opening: %1").arg(unwritable));
        throw DbRefusal(unwritable);
    }
}

std::unique_ptr<DemoConnection> DemoConnection::open(const DemoOptions &options)
{
    refuseUnusableDemoFile(options.path, options.named, options.folderOnOwnDisk);
    std::unique_ptr<DemoConnection> c(new DemoConnection(options));
    const QByteArray path = options.path.toUtf8();
    const int rc = sqlite3_open_v2(path.constData(), &c->m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = c->m_db ? QString::fromUtf8(sqlite3_errmsg(c->m_db)) : QStringLiteral("out of memory");
        // A file that is not there yet is made in its folder (the build
        // writes a file of its own there first): when the folder cannot be
        // written, the folder is what the user must mend.
        const QString unwritable = QFileInfo::exists(options.path) ? QString()
                                                                   : unwritableDemoFolderText(options.path, msg);
        if (!unwritable.isEmpty())
            throw DbRefusal(unwritable);
        throw DbError(QStringLiteral("Cannot open the demo database %1: %2").arg(options.path, msg));
    }
    sqlite3_extended_result_codes(c->m_db, 1);
    sqlite3_busy_handler(c->m_db, &DemoConnection::onBusy, c.get());
    registerSqlServerEmulation(c->m_db, &c->m_env);
    // A file SQLite could only open for reading (no write permission) would
    // fail at the first save; the program cannot work without writing.
    if (sqlite3_db_readonly(c->m_db, "main") == 1)
        throw readOnlyRefusal(options, QStringLiteral("the file was opened for reading only"));
    // WAL lets readers go on while one desktop writes; one file keeps every
    // hospital database inside the same transaction. synchronous=FULL makes
    // a commit durable: a number drawn and printed is never drawn again after
    // a power cut.
    try {
        c->runNativeScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF; "
                                          "PRAGMA cache_size=-%1; PRAGMA mmap_size=%2; PRAGMA temp_store=MEMORY;")
                               .arg(qMax(0, options.cacheKiB))
                               .arg(qMax<qint64>(0, options.mmapBytes)));
        // Reading the schema finds a file that is not a database or whose
        // first pages are damaged before the user signs in.
        c->runNative(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    } catch (const DbError &e) {
        // A file that is writable itself can still not be written when its
        // folder is read-only: its write-ahead log cannot be made there. The
        // error already says so, and the engine's words are in the log; the
        // file was reached, and is refused.
        const int primary = sqlite3_extended_errcode(c->m_db) & 0xff;
        if (primary == SQLITE_READONLY)
            throw DbRefusal(e.description());
        // A disk that refused the opening's write is said in its own words,
        // which name the file.
        if (primary == SQLITE_IOERR || primary == SQLITE_FULL)
            throw;
        if (e.kind() == DbError::Kind::Damaged || !QFileInfo(options.path).isWritable())
            throw;
        throw DbError(QStringLiteral("Cannot open the demo database %1: %2").arg(options.path, e.description()), e.sql(),
                      e.kind());
    }
    return c;
}

QString demoErrorText(int code, const QString &sqliteMessage, const QString &path, bool named)
{
    const int primary = code & 0xff;
    if ((primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) && named)
        return QStringLiteral("The demo database %1 named by demoFile in the connection settings is damaged (%2). Close "
                              "the program and put a sound copy of the demo database in its place, or remove the "
                              "setting to use the default demo database.")
            .arg(path, sqliteMessage);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return QStringLiteral("The demo database %1 is damaged (%2). Close the program and delete that file (and its "
                              "-wal and -shm files, if any): at the next start a new demo database is made from the "
                              "seed data.")
            .arg(path, sqliteMessage);
    if (primary == SQLITE_READONLY)
        return readOnlyText(path);
    // A write refused by a file system the system made read-only reaches
    // SQLite as an I/O error; the nurse is told what happened to the disk.
    if (primary == SQLITE_IOERR) {
        const QString readOnly = emergencyReadOnlyText(path);
        if (!readOnly.isEmpty())
            return readOnly;
    }
    // Any other refusal of the disk is told in words, the engine's among
    // them for IT: the nurse can do nothing about it, but must not count on
    // the save.
    if (primary == SQLITE_IOERR || primary == SQLITE_FULL) {
        const QString file = QDir::toNativeSeparators(path);
        const QString engine = sqliteMessage.isEmpty() ? QString::fromUtf8(sqlite3_errstr(primary)) : sqliteMessage;
        if (primary == SQLITE_FULL)
            return QStringLiteral("The demo database %1 could not be written on this computer's disk, which is full "
                                  "(%2), so nothing was saved. IT must make room on that disk (the program's log holds "
                                  "the details); try again once there is room.")
                .arg(file, engine);
        const bool read = code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ;
        return QStringLiteral("The demo database %1 could not be %2 this computer's disk (%3), so nothing was saved. "
                              "The disk, or the file system the demo database lies on, refused the %4: IT must look "
                              "at it (the program's log holds the details); try again once it is mended.")
            .arg(file, read ? QStringLiteral("read from") : QStringLiteral("written on"), engine,
                 read ? QStringLiteral("read") : QStringLiteral("write"));
    }
    static const QLatin1String lengthCheck("CHECK constraint failed: len|");
    const qsizetype at = sqliteMessage.indexOf(lengthCheck);
    if (code == SQLITE_CONSTRAINT_CHECK && at >= 0) {
        const QStringList parts = sqliteMessage.mid(at + lengthCheck.size()).split(QLatin1Char('|'));
        if (parts.size() >= 2)
            return QStringLiteral("String or binary data would be truncated in table '%1', column '%2'.")
                .arg(parts[0], parts[1]);
    }
    return sqliteMessage;
}

void DemoConnection::raise(const QString &sql) const
{
    fail(sqlite3_extended_errcode(m_db), sql);
}

void DemoConnection::fail(int rc, const QString &sql) const
{
    throw demoError(rc, QString::fromUtf8(sqlite3_errmsg(m_db)), m_options.path, m_options.named, sql);
}

QString DemoConnection::busyRefusedText()
{
    return QStringLiteral("The demo database is busy with another desktop's save. Nothing was saved: please try again "
                          "in a moment.");
}

void DemoConnection::refuseWhileWaiting(const QString &sql) const
{
    if (m_waitingForLock)
        throw DbError(busyRefusedText(), sqlText(sql), DbError::Kind::Busy);
}

int DemoConnection::onBusy(void *self, int count)
{
    auto *c = static_cast<DemoConnection *>(self);
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    if (count == 0)
        c->m_waitStartedMs = now;
    const qint64 waited = now - c->m_waitStartedMs;
    if (waited >= c->m_options.busyTimeoutMs)
        return 0;
    // A moment's wait is not worth a word; a longer one is said.
    if (waited >= c->m_options.waitNoticeAfterMs && c->m_waitObserver) {
        c->m_waitShown = true;
        c->tellWaiting(true);
    }
    // Nothing else of the program runs meanwhile: no event is processed, so
    // no timer, posted call or click can reach this connection or open a box
    // in the middle of the waiting statement, and the time waited is the
    // time the timeout measures.
    sqlite3_sleep(count < 4 ? 2 : count < 20 ? 10 : 25);
    return 1;
}

void DemoConnection::tellWaiting(bool waiting)
{
    // The observer runs inside the waiting statement (a C callback of
    // SQLite): it may not reach this connection, and nothing it throws may
    // leave here.
    struct Waiting {
        bool &flag;
        explicit Waiting(bool &f) : flag(f) { flag = true; }
        ~Waiting() { flag = false; }
    } guard{m_waitingForLock};
    try {
        m_waitObserver(waiting);
    } catch (...) {
    }
}

void DemoConnection::endWait()
{
    if (!m_waitShown)
        return;
    m_waitShown = false;
    if (m_waitObserver)
        tellWaiting(false);
}

void DemoConnection::exec(const char *sql)
{
    // Every procedure called inside a save sets and releases a savepoint:
    // parsing those texts at each call cost more than some procedures' own
    // statements.
    sqlite3_stmt *&stmt = m_controlStatements[sql];
    if (!stmt && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        stmt = nullptr;
        raise(QString::fromLatin1(sql));
    }
    const int rc = sqlite3_step(stmt);
    endWait();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const int code = sqlite3_extended_errcode(m_db);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(stmt);
        throw demoError(code, msg, m_options.path, m_options.named, QString::fromLatin1(sql));
    }
    sqlite3_reset(stmt);
}

Connection::ChangeMark DemoConnection::changeMark()
{
    ChangeMark mark;
    if (!m_db)
        return mark;
    static constexpr char kDataVersion[] = "PRAGMA data_version";
    sqlite3_stmt *&stmt = m_controlStatements[kDataVersion];
    if (!stmt && sqlite3_prepare_v3(m_db, kDataVersion, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        stmt = nullptr;
        return mark;
    }
    const int rc = sqlite3_step(stmt);
    const std::int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW)
        return mark;
    mark.connection = m_serial;
    mark.others = version;
    mark.own = sqlite3_total_changes64(m_db);
    return mark;
}

namespace {

QByteArray readFileHeader(sqlite3 *handle, int bytes)
{
    sqlite3_file *file = nullptr;
    if (!handle || bytes <= 0 || sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK
        || !file || !file->pMethods)
        return {};
    QByteArray header(bytes, '\0');
    if (file->pMethods->xRead(file, header.data(), bytes, 0) != SQLITE_OK)
        return {};
    return header;
}

} // namespace

QByteArray DemoConnection::fileHeader(int bytes) const
{
    return readFileHeader(m_db, bytes);
}

QByteArray DemoConnection::fileHeaderOf(const QString &path, int bytes)
{
    sqlite3 *handle = nullptr;
    QByteArray header;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr)
        == SQLITE_OK)
        header = readFileHeader(handle, bytes);
    sqlite3_close_v2(handle);
    return header;
}

namespace {

// Thrown on the other desktop's connection when its save asks for a name
// this desktop's save holds: not an error of the save, it unwinds it so that
// the seam can run it again once this desktop's transaction has ended.
struct WaitsForTheOtherSave {};

} // namespace

void DemoConnection::setOtherSaveAfterHold(DemoConnection &other, std::function<void(Connection &)> save)
{
    m_otherDesktop = &other;
    m_otherSave = std::move(save);
}

void DemoConnection::runOtherSave()
{
    if (!m_otherSave)
        return;
    auto save = std::move(m_otherSave);
    m_otherSave = nullptr;
    m_otherDesktop->m_namesHeldElsewhere = heldNames();
    try {
        save(*m_otherDesktop);
    } catch (const WaitsForTheOtherSave &) {
        m_otherSaveWaiting = std::move(save);
    } catch (...) {
        m_otherDesktop->m_namesHeldElsewhere.clear();
        throw;
    }
    m_otherDesktop->m_namesHeldElsewhere.clear();
}

void DemoConnection::runWaitingOtherSave()
{
    if (!m_otherSaveWaiting)
        return;
    auto save = std::move(m_otherSaveWaiting);
    m_otherSaveWaiting = nullptr;
    save(*m_otherDesktop);
}

void DemoConnection::ensureWriteTransaction()
{
    if (m_tranCount == 0 || m_writeBegun)
        return;
    runOtherSave();
    beforeLock(QString());
    exec("BEGIN IMMEDIATE");
    m_writeBegun = true;
}

void DemoConnection::hold(const Hold &hold)
{
    if (m_tranCount == 0)
        throw DbError(QStringLiteral("A save holds what it reads only inside its transaction: %1").arg(hold.resource));
    if (m_namesHeldElsewhere.contains(hold.resource, Qt::CaseInsensitive))
        throw WaitsForTheOtherSave{};
    // With the seam armed the name is only noted (Connection::declareHold):
    // the file's lock waits for the first write, so that the other save can
    // land in between as it could on the server.
    if (m_writeBegun || m_otherSave)
        return;
    refuseWhileWaiting(QStringLiteral("BEGIN IMMEDIATE"));
    beforeLock(hold.resource);
    // Refused with busyRefusedText when another desktop's save keeps the
    // file past the busy timeout.
    exec("BEGIN IMMEDIATE");
    m_writeBegun = true;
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
        // Only the cached statements go: the kept procedure statements keep
        // their hints.
        for (sqlite3_stmt *s : std::as_const(m_statements)) {
            m_rowHints.remove(s);
            sqlite3_finalize(s);
        }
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
    m_rowHints.insert(stmt, SizeHint{});
    return stmt;
}

Recordset DemoConnection::runStatement(sqlite3_stmt *stmt, const QString &sqlForErrors, bool collectRows, int *changes)
{
    // The columns are read once the statement has taken its first step: a
    // kept statement whose tables changed since it was prepared is prepared
    // anew by SQLite at that step, and answers the columns of now (a
    // "SELECT *" after a column was added).
    int cols = 0;
    Recordset rs;
    QList<bool> dateCols;
    const auto describe = [&] {
        cols = sqlite3_column_count(stmt);
        if (!collectRows || cols == 0)
            return;
        const auto hint = m_rowHints.find(stmt);
        const int prepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (hint != m_rowHints.end() && hint->columnsPrepared == prepared && hint->columns.fieldCount() == cols) {
            rs = hint->columns;
            rs.reserve(hint->rows, hint->textBytes);
            return;
        }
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
        if (hint != m_rowHints.end()) {
            hint->columns = rs;
            hint->columnsPrepared = prepared;
            // A statement run again mostly answers as many rows as last
            // time: room for them is made once instead of growing row by row.
            rs.reserve(hint->rows, hint->textBytes);
        }
    };
    // Reads run without the write lock; a transaction takes it at its first
    // writing statement.
    if (m_tranCount > 0 && !sqlite3_stmt_readonly(stmt)) {
        refuseUndeclaredWrite(sqlForErrors);
        ensureWriteTransaction();
    }
    struct WaitEnd {
        DemoConnection *c;
        ~WaitEnd() { c->endWait(); }
    } waitEnd{this};
    // The statement is reset on every way out, whether it ran through or
    // failed (in a step, or while its rows were taken), so that none keeps
    // a read of the file open between runs or after a failed one.
    struct Reset {
        sqlite3_stmt *stmt;
        ~Reset() { sqlite3_reset(stmt); }
    } reset{stmt};
    for (bool first = true;; first = false) {
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            const int code = sqlite3_extended_errcode(m_db);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            throw demoError(code, msg, m_options.path, m_options.named, sqlForErrors);
        }
        if (first)
            describe();
        if (rc == SQLITE_DONE)
            break;
        if (!collectRows || cols == 0)
            continue;
        for (int c = 0; c < cols; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                rs.appendInteger(sqlite3_column_int64(stmt, c));
                break;
            case SQLITE_FLOAT:
                rs.appendReal(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                rs.appendUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
                break;
            case SQLITE_BLOB:
                rs.appendValue(QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                                   sqlite3_column_bytes(stmt, c))));
                break;
            default:
                rs.appendNull();
            }
        }
    }
    if (changes)
        *changes = sqlite3_changes(m_db);
    if (collectRows && cols > 0) {
        auto hint = m_rowHints.find(stmt);
        if (hint != m_rowHints.end()) {
            hint->rows = rs.recordCount();
            hint->textBytes = rs.textBytes();
        }
        rs.trim();
    }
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
    refuseWhileWaiting(sql);
    const QString s = translated(sql);
    sqlite3_stmt *stmt = prepareCached(s);
    bindParams(stmt, params, sql);
    return runStatement(stmt, sql, true, nullptr);
}

int DemoConnection::execute(const QString &sql, const Params &params)
{
    refuseWhileWaiting(sql);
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
    refuseWhileWaiting(sqliteSql);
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
    refuseWhileWaiting(sqliteScript);
    // Scripts are the builder's and the tests' own SQL: they count as writes.
    if (m_tranCount > 0 && !sqliteScript.trimmed().startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive))
        ensureWriteTransaction();
    char *err = nullptr;
    const int rc = sqlite3_exec(m_db, sqliteScript.toUtf8().constData(), nullptr, nullptr, &err);
    endWait();
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QStringLiteral("error");
        sqlite3_free(err);
        throw demoError(sqlite3_extended_errcode(m_db), msg, m_options.path, m_options.named, sqliteScript);
    }
}

Recordset DemoConnection::callProcedure(const QString &fullName, const Params &args)
{
    refuseWhileWaiting(fullName);
    checkNoNul(args);
    const FoundProcedure found = findProcedure(fullName);
    const EmulatedProcedure *proc = found.proc;
    if (!proc)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(fullName));
    const QString &shortName = found.shortName;
    if (args.size() > proc->parameters.size())
        throw DbError(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(shortName));
    QList<QVariant> values;
    values.reserve(proc->parameters.size());
    for (int i = 0; i < proc->parameters.size(); ++i) {
        const ProcedureParameter &pp = proc->parameters[i];
        QVariant v;
        if (i < args.size()) {
            checkArgumentFits(shortName, pp.name, pp.maxLength, args[i]);
            v = ProcedureCatalog::convertArgument(paramToVariant(args[i]), pp.type, pp.name, pp.maxLength);
        } else if (pp.hasDefault) {
            v = ProcedureCatalog::convertArgument(pp.defaultValue, pp.type, pp.name, pp.maxLength);
        } else {
            throw DbError(QStringLiteral("Procedure or function '%1' expects parameter '@%2', which was not supplied.")
                              .arg(shortName, pp.name));
        }
        values << v;
    }

    // A procedure's statements succeed or fail together. One that writes
    // takes the write lock before it reads, so that what it read still holds
    // when it writes; one that only reads never takes it and so never waits
    // for another desktop's save. A C++ emulation inside the caller's
    // transaction is taken to write (its statements are not known ahead).
    const bool own = m_tranCount == 0;
    const bool writes = proc->native ? !own : procedureWrites(*proc);
    beginTransaction();
    if (own)
        declareOwnStatement();
    bool savepoint = false;
    try {
        if (writes)
            ensureWriteTransaction();
        if (!own && m_writeBegun) {
            exec("SAVEPOINT ns_proc");
            savepoint = true;
        }
        Recordset result;
        if (proc->native) {
            result = proc->native(*this, values);
        } else {
            result = runProcedureStatements(*proc, values);
        }
        if (savepoint)
            exec("RELEASE ns_proc");
        commitTransaction();
        result.moveFirst();
        return result;
    } catch (...) {
        if (own) {
            try {
                rollbackTransaction();
            } catch (...) {
            }
        } else {
            // The caller's transaction goes on without the procedure's work.
            if (savepoint) {
                try {
                    exec("ROLLBACK TO ns_proc");
                    exec("RELEASE ns_proc");
                } catch (...) {
                }
            }
            --m_tranCount;
        }
        throw;
    }
}

DemoConnection::FoundProcedure DemoConnection::findProcedure(const QString &fullName)
{
    const auto known = m_procByName.constFind(fullName);
    if (known != m_procByName.constEnd())
        return known.value();
    FoundProcedure found;
    found.proc = m_options.procedures ? m_options.procedures->find(fullName) : nullptr;
    if (!found.proc)
        return found;
    found.shortName = QualifiedName::parse(found.proc->fullName).object;
    m_procByName.insert(fullName, found);
    return found;
}

Recordset DemoConnection::runProcedureStatements(const EmulatedProcedure &proc, const QList<QVariant> &values)
{
    // runStatement resets each statement once it has run, whether it ran
    // through or failed.
    const auto run = [&](const KeptStatement &k, Recordset &result) {
        for (int i = 0; i < k.arguments.size(); ++i)
            bindVariant(k.stmt, i + 1, values[k.arguments[i]]);
        Recordset rs = runStatement(k.stmt, proc.fullName, true, nullptr);
        if (sqlite3_column_count(k.stmt) > 0)
            result = std::move(rs);
    };
    Recordset result;
    const auto known = m_procStatements.constFind(proc.fullName);
    if (known != m_procStatements.constEnd()) {
        for (const KeptStatement &k : known.value())
            run(k, result);
        return result;
    }
    // The first call prepares each statement just before it runs (one may
    // need a table an earlier one makes) and keeps it, with the parameter
    // of each of its markers; the statements are kept once the whole body
    // has run, and dropped when it fails, to be prepared again at the next
    // call.
    QList<KeptStatement> kept;
    struct Finalizer {
        QList<KeptStatement> &kept;
        bool keep = false;
        ~Finalizer()
        {
            if (!keep)
                for (const KeptStatement &k : kept) {
                    hints.remove(k.stmt);
                    sqlite3_finalize(k.stmt);
                }
        }
        QHash<sqlite3_stmt *, SizeHint> &hints;
    } finalizer{kept, false, m_rowHints};
    QHash<QString, int> position;
    for (int i = 0; i < proc.parameters.size(); ++i)
        position.insert(proc.parameters[i].name.toLower(), i);
    const QByteArray body = proc.body().toUtf8();
    const char *p = body.constData();
    const char *end = p + body.size();
    while (p < end) {
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v3(m_db, p, int(end - p), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) != SQLITE_OK)
            raise(proc.body());
        p = tail;
        if (!stmt)
            continue;
        kept.append(KeptStatement{stmt, {}});
        m_rowHints.insert(stmt, SizeHint{});
        KeptStatement &k = kept.last();
        const int n = sqlite3_bind_parameter_count(stmt);
        for (int i = 1; i <= n; ++i) {
            const char *name = sqlite3_bind_parameter_name(stmt, i);
            const auto at = name ? position.constFind(QString::fromUtf8(name + 1).toLower()) : position.constEnd();
            if (at == position.constEnd())
                throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".")
                                  .arg(name ? QString::fromUtf8(name) : QStringLiteral("?")),
                              proc.fullName);
            k.arguments << at.value();
        }
        run(k, result);
    }
    finalizer.keep = true;
    m_procStatements.insert(proc.fullName, kept);
    return result;
}

bool DemoConnection::procedureWrites(const EmulatedProcedure &proc)
{
    auto it = m_procWrites.constFind(proc.fullName);
    if (it != m_procWrites.constEnd())
        return it.value();
    // Prepared, never run: a statement that writes, or one that cannot be
    // prepared ahead (it needs an earlier one's table), counts as writing.
    // A body that only reads is prepared whole here, and its statements are
    // the ones its calls run (runProcedureStatements), so that its first
    // call prepares it once.
    bool writes = false;
    QList<KeptStatement> prepared;
    const QByteArray body = proc.body().toUtf8();
    const char *p = body.constData();
    const char *end = p + body.size();
    while (p < end && !writes) {
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v3(m_db, p, int(end - p), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) != SQLITE_OK) {
            writes = true;
            break;
        }
        p = tail;
        if (!stmt)
            continue;
        prepared.append(KeptStatement{stmt, {}});
        writes = !sqlite3_stmt_readonly(stmt);
    }
    if (!writes && !m_procStatements.contains(proc.fullName) && markArguments(proc, prepared)) {
        for (const KeptStatement &k : std::as_const(prepared))
            m_rowHints.insert(k.stmt, SizeHint{});
        m_procStatements.insert(proc.fullName, prepared);
    } else {
        for (const KeptStatement &k : std::as_const(prepared))
            sqlite3_finalize(k.stmt);
    }
    m_procWrites.insert(proc.fullName, writes);
    return writes;
}

bool DemoConnection::markArguments(const EmulatedProcedure &proc, QList<KeptStatement> &statements)
{
    QHash<QString, int> position;
    for (int i = 0; i < proc.parameters.size(); ++i)
        position.insert(proc.parameters[i].name.toLower(), i);
    for (KeptStatement &k : statements) {
        k.arguments.clear();
        const int n = sqlite3_bind_parameter_count(k.stmt);
        for (int i = 1; i <= n; ++i) {
            const char *name = sqlite3_bind_parameter_name(k.stmt, i);
            const auto at = name ? position.constFind(QString::fromUtf8(name + 1).toLower()) : position.constEnd();
            if (at == position.constEnd())
                return false;
            k.arguments << at.value();
        }
    }
    return true;
}

// Transactions nest like the server's: only the outermost commit commits and
// any rollback undoes the whole. The file's write lock is taken at the first
// writing statement (see runStatement), so a transaction that only reads never
// waits for another desktop.
void DemoConnection::beginTransaction()
{
    refuseWhileWaiting(QStringLiteral("BEGIN TRANSACTION"));
    if (m_tranCount == 0)
        forgetHoldDeclaration();
    ++m_tranCount;
}

void DemoConnection::commitTransaction()
{
    refuseWhileWaiting(QStringLiteral("COMMIT TRANSACTION"));
    if (m_tranCount == 0)
        throw DbError(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    // A held save that wrote nothing still let the other one in beside it.
    if (m_tranCount == 1 && !m_writeBegun && !heldNames().isEmpty())
        runOtherSave();
    if (m_tranCount == 1 && m_writeBegun) {
        // On failure the transaction stays open for the caller's rollback.
        exec("COMMIT");
        m_writeBegun = false;
    }
    if (--m_tranCount == 0) {
        m_transactionValues.clear();
        runWaitingOtherSave();
    }
}

void DemoConnection::rollbackTransaction()
{
    refuseWhileWaiting(QStringLiteral("ROLLBACK TRANSACTION"));
    if (m_tranCount == 0)
        throw DbError(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    const bool held = !heldNames().isEmpty() && !m_writeBegun;
    m_tranCount = 0;
    m_transactionValues.clear();
    if (m_writeBegun) {
        m_writeBegun = false;
        if (!sqlite3_get_autocommit(m_db))
            exec("ROLLBACK");
    }
    // A save refused under its hold still let the other one in beside it.
    if (held)
        runOtherSave();
    runWaitingOtherSave();
}

bool DemoConnection::transactionStillOpen()
{
    // Before its first write the transaction holds nothing of the file's
    // yet, so there is nothing the engine could have undone.
    if (m_tranCount == 0)
        return false;
    return !m_writeBegun || !sqlite3_get_autocommit(m_db);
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
    refuseWhileWaiting(table);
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

    // Joins the caller's transaction when there is one; alone it only moves
    // the counter, which the draw itself keeps atomic.
    Transaction tx(*this, Hold::ownRecordOnly());
    int changes = 0;
    runStatement(prepareCached(update), update, false, &changes);
    if (changes == 0)
        throw DbError(QStringLiteral("The number series %1 has no row.").arg(table));
    const Recordset rs = runNative(select);
    tx.commit();
    return rs.at(0, 0).toLongLong();
}

} // namespace db
