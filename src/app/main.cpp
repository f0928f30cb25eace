#include "app/Subsystems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/frmSplash.h"
#include "shell/mdiOrMenu.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app::prepareApplication();
    mdiOrMenu::showSplash = [](mdiOrMenu &main) {
        frmSplash splash(&main);
        ui::execModal(splash);
    };

    mdiOrMenu main;
    if (!main.startUp())
        return 1;
    // Without a window manager (a bare X server) "maximised" means nothing:
    // take the screen's work area so the whole window is usable.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    // While the nurse reads the ward list, the program does the once-a-run
    // work of its first chart (see patients::warmUpChart).
    QTimer::singleShot(0, &main, [&main] { patients::warmUpChart(main); });
    return app.exec();
}
