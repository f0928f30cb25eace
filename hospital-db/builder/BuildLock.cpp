#include "builder/BuildLock.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/DbError.h"
#include "platform/db/DbRefusal.h"
#include "platform/db/DemoConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>

namespace hospitaldb {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

std::function<SteadyTime()> &clockForTests()
{
    static std::function<SteadyTime()> clock;
    return clock;
}

std::function<void()> &beforeTakeOverForTests()
{
    static std::function<void()> step;
    return step;
}

SteadyTime steadyNow()
{
    const auto &clock = clockForTests();
    return clock ? clock() : std::chrono::steady_clock::now();
}

// The present time of the folder a lock lies in, as the folder stamps a file
// written there now: read
// once, by writing a file of this program's own beside the lock, then
// carried forward by this program's steady clock.
class FolderClock {
public:
    explicit FolderClock(QString lockPath) : m_lockPath(std::move(lockPath)) {}

    QDateTime now()
    {
        if (!m_read) {
            m_read = true;
            m_readAt = steadyNow();
            m_time = probe();
        }
        if (!m_time.isValid())
            return {};
        return m_time.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(steadyNow() - m_readAt).count());
    }

private:
    QDateTime probe() const
    {
        QTemporaryFile file(m_lockPath + QStringLiteral(".now-XXXXXX"));
        if (!file.open() || file.write("now", 3) != 3)
            return {};
        file.close();
        return QFileInfo(file.fileName()).lastModified().toUTC();
    }

    QString m_lockPath;
    bool m_read = false;
    SteadyTime m_readAt;
    QDateTime m_time;
};

} // namespace

bool lockAbandoned(const LockSighting &sighting)
{
    if (sighting.unchangedFor >= kAbandonedLockAge)
        return true;
    if (!sighting.written.isValid() || !sighting.folderNow.isValid())
        return false;
    return sighting.written.msecsTo(sighting.folderNow)
           > std::chrono::duration_cast<std::chrono::milliseconds>(kAbandonedLockAge).count();
}

// Judges one lock file held by somebody else: whether its owner can be
// asked, and if not, whether it is abandoned. It remembers the lock as it
// last saw it (its text and time), so that the time it has stood unchanged
// is counted from when this program first saw it so.
class BuildLock::Judge {
public:
    explicit Judge(FolderClock &folder) : m_folder(folder) {}

    bool abandoned(const QLockFile &lock)
    {
        // A lock of this desktop is QLockFile's own to judge: taken over when
        // its program is gone, waited for while it runs.
        qint64 pid = 0;
        QString host;
        QString app;
        if (lock.getLockInfo(&pid, &host, &app) && (host.isEmpty() || host == QSysInfo::machineHostName()))
            return false;
        const QFileInfo info(lock.fileName());
        if (!info.exists())
            return false;  // gone meanwhile: the next try takes it
        QFile file(lock.fileName());
        const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const QDateTime written = info.lastModified().toUTC();
        const SteadyTime now = steadyNow();
        if (!m_seen || text != m_text || written != m_written) {
            m_seen = true;
            m_text = text;
            m_written = written;
            m_since = now;
        }
        return lockAbandoned(
            {written, m_folder.now(), std::chrono::duration_cast<std::chrono::milliseconds>(now - m_since)});
    }

private:
    FolderClock &m_folder;
    bool m_seen = false;
    QByteArray m_text;
    QDateTime m_written;
    SteadyTime m_since;
};

namespace {

// A folder this user may not write to was reached and refuses the file:
// said as a refusal of the database, not as a database out of reach.
[[noreturn]] void refuseLock(const QString &path)
{
    const QString reason = QStringLiteral("the lock file %1 cannot be made").arg(QFileInfo(path).fileName() + QStringLiteral(".lock"));
    const QString unwritable = db::unwritableDemoFolderText(path, reason);
    if (!unwritable.isEmpty())
        throw db::DbRefusal(unwritable);
    throw db::DbError(QStringLiteral("Cannot create the demo database %1: %2.").arg(path, reason));
}

db::DbError cancelled()
{
    return db::DbError(QStringLiteral("Connecting was cancelled."));
}

} // namespace

BuildLock::BuildLock(const QString &databasePath, const std::function<void()> &waiting, const std::stop_token &stop)
    : m_lock(databasePath + QStringLiteral(".lock"))
{
    m_lock.setStaleLockTime(0);
    FolderClock folder(m_lock.fileName());
    Judge lockJudge(folder);
    Judge guardJudge(folder);
    bool told = false;
    for (;;) {
        // Asked before each try, and once more when the lock is had: a
        // given-up attempt that was waiting starts no build.
        if (stop.stop_requested())
            throw cancelled();
        if (m_lock.tryLock(0))
            break;
        if (m_lock.error() != QLockFile::LockFailedError)
            refuseLock(databasePath);
        if (takeOverAbandoned(lockJudge, guardJudge))
            continue;
        // Another program is making it: this one waits for that build and
        // opens what it made. (QLockFile's own wait sleeps ever longer, up
        // to seconds past the other build's end.)
        if (!told && waiting)
            waiting();
        told = true;
        QThread::msleep(50);
    }
    if (stop.stop_requested()) {
        m_lock.unlock();
        throw cancelled();
    }
}

BuildLock::~BuildLock() = default;

// Removes an abandoned lock. Two waiters may find it abandoned at once: the
// removal runs under a guard of its own beside the lock, and the lock is
// judged again under it, so that the fresh lock another waiter has just
// taken in its place is never removed. The guard is held for a moment only;
// one left by a program that died holding it is judged as the lock is.
bool BuildLock::takeOverAbandoned(Judge &lockJudge, Judge &guardJudge)
{
    if (!lockJudge.abandoned(m_lock))
        return false;
    if (const auto &step = beforeTakeOverForTests())
        step();
    QLockFile guard(m_lock.fileName() + QStringLiteral(".rmlock"));
    guard.setStaleLockTime(0);
    if (!guard.tryLock(0)) {
        if (guard.error() == QLockFile::LockFailedError && guardJudge.abandoned(guard))
            guard.removeStaleLockFile();
        return false;
    }
    if (!lockJudge.abandoned(m_lock))
        return false;
    if (!m_lock.removeStaleLockFile())
        return false;
    app::programLog(QStringLiteral("The build lock %1 of the demo database was abandoned by its program: taken over.")
                        .arg(m_lock.fileName()));
    return true;
}

void setBuildLockClockForTests(std::function<std::chrono::steady_clock::time_point()> clock)
{
    clockForTests() = std::move(clock);
}

void setBeforeLockTakeOverForTests(std::function<void()> step)
{
    beforeTakeOverForTests() = std::move(step);
}

} // namespace hospitaldb
