#include "shell/mdiOrMenu.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nursing-station"));

    mdiOrMenu main;
    if (!main.startUp())
        return 1;
    main.showMaximized();
    return app.exec();
}
