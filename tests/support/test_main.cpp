#include "platform/ui/Faces.h"
#include "platform/ui/InputDefaults.h"
#include "platform/ui/WindowFrame.h"

#include "support/PrintIsolation.h"

#include <QApplication>
#include <ctime>
#include <gtest/gtest.h>

// Every test suite runs with a QApplication on the offscreen platform, so
// that windows can be opened and driven without a display.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests' desktop keeps UTC unless the run names a zone, so that what
    // a test builds from a date and a time as the desktop's local time means
    // the same reading on every machine; a test of another zone sets its
    // own for its duration (support/TimeZone.h).
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "UTC");
        tzset();
    }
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
