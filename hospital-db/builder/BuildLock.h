#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>
#include <chrono>
#include <functional>
#include <stop_token>

// How programs share the first start of one demo file: the first to find it
// missing or empty makes it, under a lock file beside it, and every other
// program of this computer waits for that build and opens what it made.
namespace hospitaldb {

// How long a lock whose owner cannot be asked must have stood before it is
// taken for abandoned: a lock file that names no owner (its program died, or
// the desktop lost power, between making the file and writing its owner into
// it), or one naming another host (the computer renamed, or the file and
// its lock brought from another computer) whose program died during its
// build. The lock file is written once, when its
// build begins; a build takes under 0.2 s on a development desktop, well
// under a second on a slow day, so no build still running is this old.
inline constexpr std::chrono::minutes kAbandonedLockAge{2};

// What a waiting program knows of a lock whose owner cannot be asked. Its
// file time was set by whatever stamps files in that folder, so it is
// compared with the time the same folder gives a file written there now,
// never with this program's reading of the clock, which may have been set
// wrong or moved since.
struct LockSighting {
    QDateTime written;    // the lock file's time
    QDateTime folderNow;  // the folder's present time; invalid when it cannot be had
    // How long this program has watched the lock stand unchanged, on its
    // own steady clock: a lock stamped ahead of the folder's time by a clock
    // set wrong is still taken over once nobody has touched it for longer
    // than any build.
    std::chrono::milliseconds unchangedFor{0};
};

// Whether the lock is abandoned: older than any build by the folder's time,
// or watched unchanged for as long. A time ahead of the folder's present is
// never taken for old.
bool lockAbandoned(const LockSighting &sighting);

// Keeps every other program, and every other thread of this one, out of the
// making of one demo file while this one makes it: programs started together
// on a new file would otherwise build into the same side file, delete each
// other's work and the file itself. The lock is a file beside the database;
// one left by a program of this desktop that died is taken over at once, one
// whose owner cannot be asked once it is abandoned (lockAbandoned), and a
// live holder of this desktop is never taken for dead, however long its
// build takes. Held until destroyed.
class BuildLock {
public:
    // waiting: told once, when another program holds the lock and this one
    // starts waiting for it. stop: the attempt was given up; the wait ends
    // with a DbError and the lock is not kept.
    BuildLock(const QString &databasePath, const std::function<void()> &waiting, const std::stop_token &stop);
    ~BuildLock();
    BuildLock(const BuildLock &) = delete;
    BuildLock &operator=(const BuildLock &) = delete;

private:
    class Judge;
    bool takeOverAbandoned(Judge &lockJudge, Judge &guardJudge);

    QLockFile m_lock;
};

// Test seams: the steady clock the lock's watching reads (empty: the real
// one), and a step run between a lock's first look and the guarded second
// look before it is removed (empty: none).
void setBuildLockClockForTests(std::function<std::chrono::steady_clock::time_point()> clock);
void setBeforeLockTakeOverForTests(std::function<void()> step);

} // namespace hospitaldb
