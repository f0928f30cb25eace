// A save the disk refuses (an I/O error, a full disk) is told to the nurse
// in words, what happened and what to do, the engine's words after them for
// IT, and written to the program's log with its statement.
#include "builder/HospitalDb.h"
#include "platform/app/ProgramLog.h"
#include "platform/db/DbError.h"
#include "platform/db/DemoConnection.h"
#include "platform/db/Param.h"
#include "platform/ui/ErrorBox.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

// The engine's own files through the system's VFS, save that while armed a
// write to a file whose name ends so (a demo file's "-wal") fails as the
// disk would fail it. Made the engine's default while it lives, so that the
// program's own opening uses it; the same in every run, as root too, where
// no file's rights or read-only mount would refuse a write.
class DiskThatRefusesWrites {
public:
    DiskThatRefusesWrites()
    {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "ns_refusing_disk";
        m_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = &open;
        m_vfs.pAppData = nullptr;
        m_vfs.pNext = nullptr;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~DiskThatRefusesWrites()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
        s_refusing = 0;
    }
    DiskThatRefusesWrites(const DiskThatRefusesWrites &) = delete;
    DiskThatRefusesWrites &operator=(const DiskThatRefusesWrites &) = delete;

    // The error a write to a file whose name ends with suffix fails with
    // (0: none fails).
    void refuse(int error, const char *suffix = "-wal")
    {
        s_suffix = suffix;
        s_refusing = error;
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file *real;  // the system VFS's file, just after this one
        bool refusable;
    };
    static sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }

    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *own = reinterpret_cast<File *>(file);
        own->real = reinterpret_cast<sqlite3_file *>(own + 1);
        own->base.pMethods = nullptr;
        const std::size_t length = name ? std::strlen(name) : 0;
        const std::size_t suffix = std::strlen(s_suffix);
        own->refusable = length >= suffix && std::strcmp(name + length - suffix, s_suffix) == 0;
        const int rc = s_real->xOpen(s_real, name, own->real, flags, outFlags);
        if (own->real->pMethods)
            own->base.pMethods = &s_methods;
        return rc;
    }
    static int close(sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); }
    static int read(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
    {
        return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
    }
    static int write(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
    {
        if (s_refusing && reinterpret_cast<File *>(f)->refusable)
            return s_refusing;
        return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
    }
    static int truncate(sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
    static int sync(sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
    static int fileSize(sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); }
    static int lock(sqlite3_file *f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file *f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
    static int reserved(sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
    static int control(sqlite3_file *f, int op, void *arg)
    {
        // The engine asks for the file under a shim by this: its own file
        // is the system's.
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    }
    static int sectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int characteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
    static int shmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
    {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    }
    static int shmLock(sqlite3_file *f, int offset, int n, int flags)
    {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file *f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
    static int fetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
    {
        return real(f)->pMethods->xFetch(real(f), offset, amount, out);
    }
    static int unfetch(sqlite3_file *f, sqlite3_int64 offset, void *at)
    {
        return real(f)->pMethods->xUnfetch(real(f), offset, at);
    }

    static inline sqlite3_vfs *s_real = nullptr;
    static inline std::atomic<int> s_refusing{0};
    static inline const char *s_suffix = "-wal";
    static inline const sqlite3_io_methods s_methods = {
        3,        &close,    &read,    &write,           &truncate, &sync,    &fileSize,   &lock,
        &unlock,  &reserved, &control, &sectorSize, &characteristics, &shmMap, &shmLock, &shmBarrier,
        &shmUnmap, &fetch,   &unfetch,
    };
    sqlite3_vfs m_vfs{};
};

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A save whose write the disk refuses, as an I/O error or as a full disk:
// the nurse's box says in words that the demo database could not be written
// on the disk, that nothing was saved and to tell IT, the engine's words
// after them; the program's log holds the engine's words and the statement.
// Nothing of the save is in the file, and once the disk takes writes again
// the same connection saves.
TEST(DemoDiskRefusal, ASaveTheDiskRefusesIsToldInWordsAndLogged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ward.db"));
    hospitaldb::createDemoDatabase(path);
    const QString logPath = dir.filePath(QStringLiteral("program.log"));
    app::setProgramLogPath(logPath);
    struct RestoreLog {
        ~RestoreLog() { app::setProgramLogPath(QString()); }
    } restoreLog;
    DiskThatRefusesWrites disk;
    const auto conn = hospitaldb::openDemoDatabase(path);
    const QString insert = QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Remarks) VALUES (?, ?)");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Idnum = ?");

    const struct {
        const char *what;
        int error;
        const char *words;   // the program's
        const char *engine;  // the engine's, after them
    } cases[] = {
        {"an I/O error", SQLITE_IOERR_WRITE, "could not be written on this computer's disk", "disk I/O error"},
        {"a full disk", SQLITE_FULL, "could not be written on this computer's disk, which is full",
         "database or disk is full"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(logPath);
        const QString id = QStringLiteral("DISK-%1").arg(c.error);
        disk.refuse(c.error);
        ui::ScriptedResponder boxes;
        const bool saved = ui::guarded([&] {
            conn->execute(insert, {db::Param(id), db::Param(QStringLiteral("refused by the disk"))});
        });
        disk.refuse(0);
        EXPECT_FALSE(saved);
        ASSERT_EQ(boxes.count(), 1);
        const QString said = boxes.last().text;
        EXPECT_TRUE(said.startsWith(QStringLiteral("The demo database %1 ").arg(QDir::toNativeSeparators(path))))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.words))) << said.toStdString();
        for (const char *also : {"nothing was saved", "IT must", "Please notify your IT department."})
            EXPECT_TRUE(said.contains(QLatin1String(also))) << said.toStdString();
        // The engine's words come after the program's.
        EXPECT_GT(said.indexOf(QLatin1String(c.engine)), said.indexOf(QLatin1String(c.words))) << said.toStdString();
        const QString logged = readAll(logPath);
        const QString engineLogged = QStringLiteral("The demo database %1 failed: %2").arg(path, QLatin1String(c.engine));
        EXPECT_TRUE(logged.contains(engineLogged)) << logged.toStdString();
        EXPECT_TRUE(logged.contains(QLatin1String("tbStationLogs"))) << logged.toStdString();
        EXPECT_EQ(conn->open(count, {db::Param(id)}).integer(0), 0);
        conn->execute(insert, {db::Param(id), db::Param(QStringLiteral("saved once the disk takes it"))});
        EXPECT_EQ(conn->open(count, {db::Param(id)}).integer(0), 1);
    }
}

// The opening's own write (a file in the engine's older journal switched to
// write-ahead logging) refused by the disk is said in the same words, once,
// not inside the words of a failed opening.
TEST(DemoDiskRefusal, AnOpeningTheDiskRefusesIsToldInTheSameWords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("older.db"));
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, "PRAGMA journal_mode=DELETE; CREATE TABLE t(x)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    app::setProgramLogPath(dir.filePath(QStringLiteral("program.log")));
    struct RestoreLog {
        ~RestoreLog() { app::setProgramLogPath(QString()); }
    } restoreLog;
    DiskThatRefusesWrites disk;
    disk.refuse(SQLITE_IOERR_WRITE, ".db");
    db::DemoOptions options;
    options.path = path;
    QString said;
    try {
        db::DemoConnection::open(options);
        ADD_FAILURE() << "opened";
    } catch (const db::DbError &e) {
        said = e.description();
    }
    EXPECT_TRUE(said.startsWith(QStringLiteral("The demo database %1 could not be written on this computer's disk "
                                               "(disk I/O error), so nothing was saved.")
                                    .arg(QDir::toNativeSeparators(path))))
        << said.toStdString();
    EXPECT_EQ(said.count(QStringLiteral("The demo database")), 1) << said.toStdString();
}

} // namespace
