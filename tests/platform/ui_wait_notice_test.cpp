// A save that waits for another desktop's says so where the nurse sees it:
// on the main window's status bar, whose panels leave no room for a status
// message, painted while nothing else runs, and gone once the save is done.
#include "platform/db/DemoConnection.h"
#include "platform/ui/WaitNotice.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <gtest/gtest.h>

using testsupport::DemoDbTest;

namespace {

const QString kWaiting = QStringLiteral("Waiting for another desktop to finish saving...");

// The main window's status bar as the shell lays it out: panels only, the
// third one stretched over the room that is left.
class WaitNoticeTest : public DemoDbTest {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        for (int i = 0; i < 8; ++i) {
            auto *panel = new QLabel(QStringLiteral("Panel %1").arg(i + 1), &window);
            panel->setFrameShape(QFrame::Panel);
            window.statusBar()->addPermanentWidget(panel, i == 2 ? 1 : 0);
        }
        window.resize(800, 600);
        window.show();
        window.activateWindow();
    }

    // The label that shows the notice where it can be seen: in the status
    // bar, on top of the panels and wide enough for its text.
    QLabel *visibleNotice() const
    {
        QStatusBar *bar = window.statusBar();
        for (QLabel *label : bar->findChildren<QLabel *>()) {
            if (label->text() != kWaiting || !label->isVisible())
                continue;
            const QRect shown = label->geometry().intersected(bar->rect());
            if (bar->childAt(shown.center()) == label
                && shown.width() >= label->fontMetrics().horizontalAdvance(kWaiting))
                return label;
        }
        return nullptr;
    }

    QMainWindow window;
};

TEST_F(WaitNoticeTest, AWaitingSaveShowsTheNoticeOnTheStatusBarUntilItIsDone)
{
    conn().setBusyTimeout(600000);
    conn().setWaitNoticeAfter(0);
    auto other = database().openAnother();
    auto theirs = std::make_unique<db::Transaction>(*other, db::Hold::admission(QStringLiteral("261113")));

    bool noticeSeen = false;
    bool waitCursor = false;
    conn().setWaitObserver([&](bool waiting) {
        ui::setDatabaseWaiting(waiting);
        if (!waiting || !theirs)
            return;
        noticeSeen = visibleNotice() != nullptr;
        waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        theirs->commit();
        theirs.reset();
    });
    conn().callProcedure(QStringLiteral("STATION..sp_Save_Station_Logs"), {"1", "x", "u", "NWX"});
    conn().setWaitObserver(nullptr);

    EXPECT_FALSE(theirs);  // the save did wait
    EXPECT_TRUE(noticeSeen);
    EXPECT_TRUE(waitCursor);
    EXPECT_EQ(visibleNotice(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(conn().open(QStringLiteral("SELECT COUNT(*) FROM STATION..tbStationLogs WHERE Remarks = 'x'")).integer(0), 1);
}

} // namespace
