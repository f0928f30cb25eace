#include "platform/app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace app {

QString SingleInstance::lockFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

SingleInstance::SingleInstance(const QString &lockName)
    : m_path(QFileInfo(lockName).isAbsolute() ? lockName : QDir(lockFolder()).filePath(lockName)),
      m_lock(std::make_unique<QLockFile>(m_path))
{
    // QLockFile would otherwise call a lock older than 30 seconds stale and
    // let a second instance in beside a long-running first one; only a dead
    // holder may lose its lock.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryLock()
{
    if (m_lock->isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_lock->tryLock(0);
}

void SingleInstance::release()
{
    m_lock->unlock();
}

bool SingleInstance::isLocked() const
{
    return m_lock->isLocked();
}

} // namespace app
