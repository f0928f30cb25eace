#include "support/TestDatabase.h"

#include "builder/HospitalDb.h"

#include <QFile>
#include <QMutex>

#include <memory>

namespace testsupport {

namespace {

// Building from the text files takes a while; every test copies one build.
QString templatePath()
{
    static QMutex mutex;
    // Removed when the test program ends: each test runs as its own
    // program, and a template left behind by each would fill the disk.
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    QMutexLocker lock(&mutex);
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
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
