#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace app {

// Keeps a second copy of the program on this desktop from starting: the
// first instance holds a lock file in the user's runtime folder (the temp
// folder when there is none) for as long as it runs. A lock left behind by a
// process that no longer runs is taken over; a live holder is never
// considered stale, however long it has been running.
class SingleInstance {
public:
    static constexpr const char *defaultLockName = "nursing-station.lock";

    // lockName is a file name inside lockFolder(), or an absolute path.
    explicit SingleInstance(const QString &lockName = QString::fromLatin1(defaultLockName));
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this object now holds the lock (or already held it); false
    // when another live instance holds it or the file cannot be created.
    bool tryLock();
    void release();
    bool isLocked() const;

    QString lockFilePath() const { return m_path; }
    static QString lockFolder();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace app
