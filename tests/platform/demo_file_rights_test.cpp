// A demo file the program cannot work with is refused at sign-in in words
// that say what is wrong and what to do, and the refusal leaves nothing
// beside the file that would outlast the user's mending of it.
#include "builder/HospitalDb.h"
#include "platform/app/ProgramLog.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DbRefusal.h"
#include "platform/db/DemoConnection.h"
#include "support/OrdinaryUserRights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using testsupport::OrdinaryUserRights;

namespace {

constexpr QFileDevice::Permissions kReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFileDevice::Permissions kEveryone = kReadOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
constexpr QFileDevice::Permissions kOpenFolder = kEveryone | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// A whole ward's demo file in a folder every user may write to, as the
// user's own data folder is to the user.
class WardFolder {
public:
    WardFolder()
    {
        QFile(m_dir.path()).setPermissions(kOpenFolder);
        m_path = m_dir.filePath(QStringLiteral("demo.db"));
        hospitaldb::createDemoDatabase(m_path);
        QFile(m_path).setPermissions(kEveryone);
        // The program's log, written by whichever user the test takes.
        const QString log = m_dir.filePath(QStringLiteral("program.log"));
        QFile(log).open(QIODevice::WriteOnly);
        QFile(log).setPermissions(kEveryone);
        app::setProgramLogPath(log);
    }
    ~WardFolder() { app::setProgramLogPath(QString()); }
    WardFolder(const WardFolder &) = delete;
    WardFolder &operator=(const WardFolder &) = delete;
    const QString &path() const { return m_path; }
    QString journal(const char *suffix) const { return m_path + QLatin1String(suffix); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// What the ward's nurse meets: the opening's refusal, or empty when the
// ward opens and a save is written.
QString openAndSave(const QString &path)
{
    try {
        auto conn = hospitaldb::openDemoDatabase(path);
        db::Transaction tx(*conn, db::Hold::admission(QStringLiteral("261118")));
        if (conn->execute(QStringLiteral("UPDATE BUILD_FILE..tbCoUsers SET Position = Position WHERE EmployeeID = ?"),
                          {QStringLiteral("SNURSE")})
            != 1)
            return QStringLiteral("nothing saved");
        tx.commit();
        return {};
    } catch (const db::DbError &e) {
        return e.description();
    }
}

} // namespace

// A demo file this user may not write to is refused without leaving its
// journal files beside it; made writable as the refusal says, the ward
// opens and saves.
TEST(DemoFileRights, AReadOnlyFileIsRefusedWithNothingLeftAndOpensOnceMadeWritable)
{
    const WardFolder ward;
    QFile(ward.path()).setPermissions(kReadOnly);
    {
        OrdinaryUserRights rights;
        if (!rights.held())
            GTEST_SKIP() << "the administrator cannot take an ordinary user's rights here";
        const QString refused = openAndSave(ward.path());
        EXPECT_TRUE(refused.startsWith(QStringLiteral("The demo database %1 is read-only").arg(ward.path())))
            << refused.toStdString();
        EXPECT_TRUE(refused.contains(QStringLiteral("make the file and its folder writable"))) << refused.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(ward.journal("-wal")));
    EXPECT_FALSE(QFileInfo::exists(ward.journal("-shm")));

    QFile(ward.path()).setPermissions(kEveryone);
    OrdinaryUserRights rights;
    EXPECT_EQ(openAndSave(ward.path()).toStdString(), "");
}

// What lay beside a demo file each time a connection opened it for writing:
// the names of its journals there then ("-wal", "-shm"), one entry an
// opening. It stands in front of SQLite's own files while it lives.
class OpeningsForWriting {
public:
    explicit OpeningsForWriting(const QString &path)
        : m_path(QFileInfo(path).absoluteFilePath()), m_base(sqlite3_vfs_find(nullptr))
    {
        m_shim.vfs = *m_base;
        m_shim.vfs.zName = "openings-for-writing";
        m_shim.vfs.pNext = nullptr;
        m_shim.vfs.xOpen = &OpeningsForWriting::open;
        m_shim.watch = this;
        sqlite3_vfs_register(&m_shim.vfs, 1);
    }
    ~OpeningsForWriting()
    {
        sqlite3_vfs_unregister(&m_shim.vfs);
        sqlite3_vfs_register(m_base, 1);
    }
    OpeningsForWriting(const OpeningsForWriting &) = delete;
    OpeningsForWriting &operator=(const OpeningsForWriting &) = delete;

    QStringList seen;

private:
    struct Shim {
        sqlite3_vfs vfs;
        OpeningsForWriting *watch;
    };
    static int open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        OpeningsForWriting *watch = reinterpret_cast<Shim *>(vfs)->watch;
        if (name && (flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE)
            && QFileInfo(QString::fromUtf8(name)).absoluteFilePath() == watch->m_path) {
            QStringList beside;
            for (const char *suffix : {"-wal", "-shm"})
                if (QFileInfo::exists(watch->m_path + QLatin1String(suffix)))
                    beside << QLatin1String(suffix);
            watch->seen << beside.join(u' ');
        }
        return watch->m_base->xOpen(watch->m_base, name, file, flags, outFlags);
    }

    QString m_path;
    sqlite3_vfs *m_base;
    Shim m_shim;
};

// A demo file this user may write only through its group (another user
// owns it, the owner's own write bit off) opens and saves, at every start:
// the opening's look at the file, in write-ahead logging with no log beside
// it, makes no journals with the file's rights, which this user could not
// write and which the opening would refuse as another program's. Where this
// user cannot be another member of the file's group (a developer's own run:
// the files it makes are its own), the file is this user's own and the look
// is watched: when the program opens the file for its work, no journal lies
// beside it.
TEST(DemoFileRights, AFileWritableThroughItsGroupOpensAtEveryStart)
{
    const WardFolder ward;
    QFile(ward.path()).setPermissions(kReadOnly | QFile::WriteGroup);
    bool throughGroup = false;
    {
        OrdinaryUserRights probe;
        const QFileInfo file(ward.path());
        throughGroup = probe.held() && geteuid() != file.ownerId() && getegid() == file.groupId();
    }
    if (!throughGroup)
        QFile(ward.path()).setPermissions(kEveryone);
    SCOPED_TRACE(throughGroup ? "written through its group" : "this user's own file");
    OrdinaryUserRights rights;
    OpeningsForWriting openings(ward.path());
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        openings.seen.clear();
        EXPECT_EQ(openAndSave(ward.path()).toStdString(), "");
        ASSERT_FALSE(openings.seen.isEmpty()) << "the program did not open the file for writing";
        EXPECT_EQ(openings.seen.first().toStdString(), "") << "journals beside the file when the program opened it";
        EXPECT_FALSE(QFileInfo::exists(ward.journal("-wal")));
        EXPECT_FALSE(QFileInfo::exists(ward.journal("-shm")));
    }
}

// Journal files another program left beside the demo file, which this user
// may not write, are refused at sign-in by their names, with what to do: a
// reading tool's (empty) journals and an index file may be deleted, a -wal
// file that holds saves must be kept and made writable. Done as told, the
// ward opens and saves.
TEST(DemoFileRights, JournalsAnotherProgramLeftReadOnlyAreRefusedByName)
{
    enum class Left { ByAReadingTool, IndexAlone, WalWithSaves };
    const struct Case {
        const char *what;
        Left left;
        bool walNamed, shmNamed;
        const char *fix;
    } cases[] = {
        {"a tool read the file while it was read-only", Left::ByAReadingTool, true, true,
         "then delete those files, or make them writable for this user."},
        {"an index file alone", Left::IndexAlone, false, true, "then delete that file, or make it writable for this user."},
        {"a -wal file that holds saves", Left::WalWithSaves, true, false,
         "then make it writable for this user (keep the -wal file: it holds saves not yet in the demo database)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const WardFolder ward;
        switch (c.left) {
        case Left::ByAReadingTool: {
            // The tool opens the read-only file for reading, as any reader of
            // a file in write-ahead logging, and leaves its journals behind.
            QFile(ward.path()).setPermissions(kReadOnly);
            sqlite3 *tool = nullptr;
            ASSERT_EQ(sqlite3_open_v2(ward.path().toUtf8().constData(), &tool, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(tool, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(tool);
            ASSERT_TRUE(QFileInfo::exists(ward.journal("-wal")));
            ASSERT_TRUE(QFileInfo::exists(ward.journal("-shm")));
            QFile(ward.path()).setPermissions(kEveryone);
            break;
        }
        case Left::IndexAlone:
        case Left::WalWithSaves: {
            QFile journal(ward.journal(c.left == Left::IndexAlone ? "-shm" : "-wal"));
            ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
            journal.write(QByteArray(4096, '\x37'));
            journal.close();
            break;
        }
        }
        for (const char *suffix : {"-wal", "-shm"})
            QFile(ward.journal(suffix)).setPermissions(kReadOnly);
        {
            OrdinaryUserRights rights;
            if (!rights.held())
                GTEST_SKIP() << "the administrator cannot take an ordinary user's rights here";
            const QString refused = openAndSave(ward.path());
            EXPECT_EQ(refused.contains(ward.journal("-wal")), c.walNamed) << refused.toStdString();
            EXPECT_EQ(refused.contains(ward.journal("-shm")), c.shmNamed) << refused.toStdString();
            EXPECT_TRUE(refused.contains(QStringLiteral("read-only for this user"))) << refused.toStdString();
            EXPECT_TRUE(refused.endsWith(QLatin1String(c.fix))) << refused.toStdString();
            // One file is said as one file throughout.
            EXPECT_EQ(refused.contains(QStringLiteral(" them ")), c.walNamed && c.shmNamed) << refused.toStdString();
            EXPECT_FALSE(refused.contains(QStringLiteral("readonly database"))) << refused.toStdString();
            if (c.left == Left::ByAReadingTool) {
                // As told: with no program on the file, the journals deleted.
                for (const char *suffix : {"-wal", "-shm"})
                    ASSERT_TRUE(QFile::remove(ward.journal(suffix)));
                EXPECT_EQ(openAndSave(ward.path()).toStdString(), "");
            }
        }
    }
}

// A save the file refuses as read-only says which file this user may not
// write (the file, or a journal beside it), never the engine's words.
TEST(DemoFileRights, ASaveRefusedAsReadOnlyNamesWhatIsReadOnly)
{
    const WardFolder ward;
    const QString engine = QStringLiteral("attempt to write a readonly database");
    QFile shm(ward.journal("-shm"));
    ASSERT_TRUE(shm.open(QIODevice::WriteOnly));
    shm.close();
    struct Case {
        const char *what;
        const char *readOnly;  // the file made read-only, by its suffix
        QString said;
    } cases[] = {
        {"the file itself", "", QStringLiteral("The demo database %1 is read-only").arg(ward.path())},
        {"the index beside it", "-shm", QStringLiteral("The file %1 beside the demo database").arg(ward.journal("-shm"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile(ward.journal(c.readOnly)).setPermissions(kReadOnly);
        {
            OrdinaryUserRights rights;
            if (!rights.held())
                GTEST_SKIP() << "the administrator cannot take an ordinary user's rights here";
            const QString said = db::demoErrorText(SQLITE_READONLY, engine, ward.path());
            EXPECT_TRUE(said.startsWith(c.said)) << said.toStdString();
            EXPECT_FALSE(said.contains(engine)) << said.toStdString();
        }
        QFile(ward.journal(c.readOnly)).setPermissions(kEveryone);
    }
}

// A folder this user may not write to, holding the demo file or where it
// is to be made, is a database reached and refused, not one out of reach:
// the folder is named, with what to do.
TEST(DemoFileRights, AReadOnlyFolderIsARefusalOfTheDatabaseReached)
{
    enum class Holds { TheWholeFile, NoFileYet, AnEmptyFile };
    for (const Holds holds : {Holds::TheWholeFile, Holds::NoFileYet, Holds::AnEmptyFile}) {
        for (const bool named : {false, true}) {
            SCOPED_TRACE(std::string(holds == Holds::TheWholeFile ? "the whole file"
                                     : holds == Holds::NoFileYet  ? "no file yet"
                                                                  : "an empty file")
                         + (named ? ", named" : ", at the default place"));
            QTemporaryDir dir;
            QFile(dir.path()).setPermissions(kOpenFolder);
            const QString folder = dir.filePath(QStringLiteral("ward"));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + QStringLiteral("/demo.db");
            if (holds == Holds::TheWholeFile)
                hospitaldb::createDemoDatabase(path);
            if (holds == Holds::AnEmptyFile)
                QFile(path).open(QIODevice::WriteOnly);
            if (holds != Holds::NoFileYet)
                QFile(path).setPermissions(kEveryone);
            QFile(folder).setPermissions(kReadOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
            {
                OrdinaryUserRights rights;
                if (!rights.held())
                    GTEST_SKIP() << "the administrator cannot take an ordinary user's rights here";
                try {
                    hospitaldb::openDemoDatabase(path, {}, {}, named);
                    ADD_FAILURE() << "opened";
                } catch (const db::DbError &e) {
                    EXPECT_TRUE(db::reachedAndRefused(e)) << e.description().toStdString();
                    EXPECT_TRUE(e.description().startsWith(QStringLiteral("The folder %1 of the demo database cannot "
                                                                          "be written")
                                                               .arg(QDir::toNativeSeparators(folder))))
                        << e.description().toStdString();
                }
            }
            QFile(folder).setPermissions(kOpenFolder);
        }
    }
}

// A folder where the demo file should be is said as a folder, with what to
// do: at the default place, move it away; named in the settings, name a file.
TEST(DemoFileRights, AFolderInTheDemoFilesPlaceIsSaidAsAFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("demodir.db"));
    ASSERT_TRUE(QDir().mkpath(path));
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named by demoFile" : "at the default place");
        db::DemoOptions opts;
        opts.path = path;
        opts.named = named;
        for (int way = 0; way < 2; ++way) {
            try {
                if (way == 0)
                    hospitaldb::openDemoDatabase(path, {}, {}, named);
                else
                    db::DemoConnection::open(opts);
                ADD_FAILURE() << "opened a folder";
            } catch (const db::DbError &e) {
                const QString said = e.description();
                EXPECT_TRUE(said.startsWith(QStringLiteral("The demo database %1").arg(path))) << said.toStdString();
                EXPECT_TRUE(said.contains(QStringLiteral("is a folder, not a file"))) << said.toStdString();
                EXPECT_TRUE(said.contains(named ? QStringLiteral("Name the demo database's file by demoFile")
                                                : QStringLiteral("move that folder away")))
                    << said.toStdString();
                EXPECT_FALSE(said.contains(QStringLiteral("unable to open"))) << said.toStdString();
            }
        }
    }
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// A file damaged in its schema pages is said as damaged, with how to start
// again; the damaged bytes the engine quotes go to the program's log only.
TEST(DemoFileRights, ADamagedSchemaIsSaidWithoutItsBytes)
{
    QTemporaryDir dir;
    app::setProgramLogPath(dir.filePath(QStringLiteral("program.log")));
    struct RestoreLog {
        ~RestoreLog() { app::setProgramLogPath(QString()); }
    } restoreLog;
    const QString path = dir.filePath(QStringLiteral("demo.db"));
    hospitaldb::createDemoDatabase(path);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE TABLE "
                           "PATIENT_DATA__tbPatient (\"Attendin' || char(43, 63, 1) || ')' WHERE name = "
                           "'PATIENT_DATA__tbPatient'; PRAGMA writable_schema=OFF;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    try {
        hospitaldb::openDemoDatabase(path);
        ADD_FAILURE() << "opened a file with a damaged schema";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::Damaged) << e.what();
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("The demo database %1 is damaged").arg(path))) << e.what();
        EXPECT_TRUE(e.description().contains(QStringLiteral("delete that file"))) << e.what();
        EXPECT_FALSE(e.description().contains(QStringLiteral("Attendin"))) << e.what();
    }
    QFile log(dir.filePath(QStringLiteral("program.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Attendin")) << "the engine's words are not in the log";
}
