#include "patients/Patients.h"
#include "platform/ui/ModalDialog.h"
#include "rules/clsCodeSearch.h"
#include "shell/frmSplash.h"
#include "shell/mdiOrMenu.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nursing-station"));

    // The subsystems register their components and the windows the main
    // window opens for them.
    rules::registerComponents();
    patients::registerWithShell();
    mdiOrMenu::showSplash = [](mdiOrMenu &main) {
        frmSplash splash(&main);
        ui::execModal(splash);
    };

    mdiOrMenu main;
    if (!main.startUp())
        return 1;
    main.showMaximized();
    return app.exec();
}
