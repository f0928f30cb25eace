#include "platform/ui/Faces.h"
#include "platform/ui/InputDefaults.h"
#include "platform/ui/WindowFrame.h"

#include "support/AnotherProgram.h"
#include "support/PrintIsolation.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>

// Every test suite runs with a QApplication on the offscreen platform, so
// that windows can be opened and driven without a display.
int main(int argc, char **argv)
{
    // A copy started as another program's look at a demo file does that
    // alone.
    if (const std::optional<int> code = testsupport::runAsAnotherProgramIfAsked())
        return *code;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Unless the run names a zone, the tests' desktop is in one with an
    // offset from UTC and a summer time, as a ward's is: there a local time
    // is not the clock reading of the same date and time, so a test sees a
    // date-time that was not kept as a reading, or a skipped or repeated
    // hour that was moved. A test of another zone sets its own for its
    // duration (support/TimeZone.h).
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "America/New_York");
        tzset();
    }
    // Qt's file dialogs remember their last folder in the user's settings
    // (QtProject.conf): a test run keeps them in a folder of its own, never
    // in the home of the machine it runs on.
    QTemporaryDir userSettings;
    if (userSettings.isValid())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(userSettings.path()));
    // Before Qt's printing first asks the print server for its queues.
    testsupport::hideMachinePrinters();
    QApplication app(argc, argv);
    // The keyboard defaults the program installs at its start.
    ui::installInputDefaults();
    // The faces the windows were laid out for, as the program draws them.
    ui::installDesignedFaces();
    // The frames of the windows and their icon, as the program asks for them.
    ui::installWindowFrames();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
