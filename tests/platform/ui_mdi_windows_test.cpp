#include "platform/ui/MdiWindows.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A window goes into the work area as a sub-window that dies with it, comes
// back to the front when asked, and closing it closes its sub-window.
TEST(MdiWindows, AWindowLivesAndDiesWithItsSubWindow)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto *first = new QLabel(QStringLiteral("first"));
    first->setAttribute(Qt::WA_DeleteOnClose);
    auto *second = new QLabel(QStringLiteral("second"));
    QMdiSubWindow *firstSub = ui::addToArea(&area, first, true);
    ASSERT_TRUE(firstSub);
    EXPECT_TRUE(firstSub->isMaximized());
    EXPECT_EQ(firstSub->widget(), first);
    EXPECT_TRUE(firstSub->testAttribute(Qt::WA_DeleteOnClose));
    QMdiSubWindow *secondSub = ui::addToArea(&area, second, false);
    ASSERT_TRUE(secondSub);
    EXPECT_EQ(ui::mdiAreaOf(first), &area);
    EXPECT_EQ(area.activeSubWindow(), secondSub);

    ui::bringToFront(first, true);
    EXPECT_EQ(area.activeSubWindow(), firstSub);

    const QPointer<QMdiSubWindow> watched(firstSub);
    const QPointer<QLabel> window(first);
    ui::closeWindow(first);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(area.subWindowList().size(), 1);

    // Outside a work area nothing is added and the window closes itself.
    QLabel alone(QStringLiteral("alone"));
    EXPECT_EQ(ui::addToArea(nullptr, &alone, true), nullptr);
    EXPECT_EQ(ui::mdiAreaOf(&alone), nullptr);
    EXPECT_EQ(ui::mdiAreaOf(nullptr), nullptr);
    alone.show();
    ui::closeWindow(&alone);
    EXPECT_FALSE(alone.isVisible());
}

} // namespace
