#include "support/TestDatabase.h"

#include "builder/HospitalDb.h"

#include <QFile>
#include <QMutex>

namespace testsupport {

namespace {

// Building from the text files takes a while; every test copies one build.
QString templatePath()
{
    static QMutex mutex;
    static QTemporaryDir *dir = nullptr;
    static QString path;
    QMutexLocker lock(&mutex);
    if (!dir) {
        dir = new QTemporaryDir();
        path = dir->filePath(QStringLiteral("template.db"));
        hospitaldb::createDemoDatabase(path);
    }
    return path;
}

} // namespace

TestDatabase::TestDatabase(const db::ClockSetting &clock) : m_clock(clock)
{
    m_path = m_dir.filePath(QStringLiteral("hospital.db"));
    if (!QFile::copy(templatePath(), m_path))
        throw std::runtime_error("cannot copy the demo database template");
    QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_conn = hospitaldb::openDemoDatabase(m_path, m_clock);
}

TestDatabase::~TestDatabase() = default;

std::unique_ptr<db::DemoConnection> TestDatabase::openAnother() const
{
    return hospitaldb::openDemoDatabase(m_path, m_clock);
}

} // namespace testsupport
