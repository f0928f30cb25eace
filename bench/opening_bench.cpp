// Start to the main window on the generated hospital, as the program starts:
// the application and its faces, the subsystems' registration, the sign-in
// (the ward's charge nurse typed on the sign-in screen), the demo file's
// opening and every start-up step up to the main window shown and painted.
// The program then ends at once, without its teardown. It is a program of
// its own for each opening, because what a program does once (the
// procedure catalogue, the schema's text) belongs to the opening.
//
// Counted in instructions, not timed: run it under callgrind, whose total
// is the opening's cost. The file must exist and have been opened once by
// this version and the program ended as it ends (an up-to-date file, as a
// ward's is after its first day with the version); a first run does that.
// The file is the one named on the command line, or else the one NS_BENCH_DB
// names, as for every other benchmark program:
//
//   ./build/bench/hospital-db-generate /tmp/hospital.db      (once)
//   cp /tmp/hospital.db /tmp/opening.db
//   export NS_BENCH_DB=/tmp/opening.db
//   ./build/bench/opening_bench --end-normally
//   QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind
//       --callgrind-out-file=opening.out ./build/bench/opening_bench
//   (one command line)
//   callgrind_annotate opening.out | head -40
//
// The sign-in's settings are written to a file beside the database
// (<file>.connection.ini): the demo file and the generated hospital's
// clock. Without a display the platform is offscreen.
#include "app/Subsystems.h"
#include "builder/Generator.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDialog.h"
#include "shell/mdiOrMenu.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    // The file named on the command line, else NS_BENCH_DB, as every other
    // benchmark program reads it.
    QString file;
    bool endNormally = false;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--end-normally") == 0)
            endNormally = true;
        else if (file.isEmpty())
            file = QString::fromLocal8Bit(argv[i]);
    }
    if (file.isEmpty())
        file = QString::fromLocal8Bit(qgetenv("NS_BENCH_DB"));
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        std::fprintf(stderr, "usage: opening_bench [<generated hospital file>] [--end-normally]\n"
                             "(without a file: the one NS_BENCH_DB names)\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString path = QFileInfo(file).absoluteFilePath();
    const QString settings = path + QStringLiteral(".connection.ini");
    {
        QFile f(settings);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(settings));
            return 2;
        }
        f.write(QStringLiteral("[database]\nbackend=demo\ndemoFile=%1\nclock=fixed:%2\n")
                    .arg(path, hospitaldb::generatedNow().toString(Qt::ISODate))
                    .toUtf8());
    }
    qputenv("NURSING_STATION_CONNECTION", settings.toLocal8Bit());

    // As the program's main does.
    QApplication app(argc, argv);
    app::prepareApplication();
    // One program per desktop: this one's own lock, so that a program of
    // the ward running on this computer does not stop it.
    mdiOrMenu::setInstanceLockName(QStringLiteral("nursing-station-opening-bench-%1").arg(QCoreApplication::applicationPid()));

    // The nurse signs in on the sign-in screen.
    ui::ModalResponder dialogs;
    dialogs.queue([](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("txtUserID"))->setText(QStringLiteral("CNURSE"));
        d.findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(QStringLiteral("charge123"));
        d.findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        return int(QDialog::Rejected);
    });

    mdiOrMenu main;
    if (!main.startUp()) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    if (QScreen *screen = QGuiApplication::primaryScreen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    // The polls' and the buttons' timers belong to the time after the
    // opening; under callgrind they would come due in the middle of it, a
    // different number of times in each run.
    for (QTimer *timer : main.findChildren<QTimer *>())
        timer->stop();
    // Its layouts and first paint.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    std::printf("main window shown: %s\n", qPrintable(main.windowTitle()));
    std::fflush(stdout);
    // What the program does after the main window is shown is not the
    // opening's: end here, unless asked to end as the program ends (its
    // windows and connection closed, which copies the file's write-ahead
    // log back into it).
    if (!endNormally)
        std::_Exit(0);
    return 0;
}
