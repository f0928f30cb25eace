#include "support/TestDatabase.h"

#include "builder/HospitalDb.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <memory>

namespace testsupport {

namespace {

// Building from the text files takes a while; every test copies one build.
// The seed's dates stand relative to the server clock, so each clock a test
// program uses gets its build.
QString templatePath(const db::ClockSetting &clock)
{
    static QMutex mutex;
    // Removed when the test program ends: each test runs as its own
    // program, and a template left behind by each would fill the disk.
    static std::unique_ptr<QTemporaryDir> dir;
    static QHash<QString, QString> paths;
    QMutexLocker lock(&mutex);
    if (!dir)
        dir = std::make_unique<QTemporaryDir>();
    const QString key = (clock.fixed ? clock.fixed->toString(Qt::ISODateWithMs) : QStringLiteral("desktop"))
                        + QLatin1Char('|') + QString::number(clock.offsetSeconds);
    auto it = paths.constFind(key);
    if (it != paths.constEnd())
        return *it;
    const QString path = dir->filePath(QStringLiteral("template-%1.db").arg(paths.size()));
    hospitaldb::createDemoDatabase(path, clock);
    paths.insert(key, path);
    return path;
}

} // namespace

TestDatabase::TestDatabase(const db::ClockSetting &clock) : m_clock(clock)
{
    m_path = m_dir.filePath(QStringLiteral("hospital.db"));
    if (!QFile::copy(templatePath(m_clock), m_path))
        throw std::runtime_error("cannot copy the demo database template");
    QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    m_conn = hospitaldb::openDemoDatabase(m_path, m_clock);
    m_conn->setRefuseUndeclaredWrites(true);
}

TestDatabase::~TestDatabase() = default;

std::unique_ptr<db::DemoConnection> TestDatabase::openAnother() const
{
    auto conn = hospitaldb::openDemoDatabase(m_path, m_clock);
    conn->setRefuseUndeclaredWrites(true);
    return conn;
}

} // namespace testsupport
