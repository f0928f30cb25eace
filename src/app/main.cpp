#include "builder/HospitalDb.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"
#include "shell/mdiOrMenu.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nursing-station"));

    // Until a SQL Server connection is configured the program runs on its
    // demo hospital database, made on first start in the user's data folder.
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataDir);
    std::unique_ptr<db::DemoConnection> conn;
    try {
        conn = hospitaldb::openDemoDatabase(dataDir + QStringLiteral("/demo-hospital.db"));
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Notification"));
        return 1;
    }

    mdiOrMenu main;
    main.show();
    return app.exec();
}
