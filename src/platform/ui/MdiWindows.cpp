#include "platform/ui/MdiWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace ui {

QMdiArea *mdiAreaOf(const QWidget *window)
{
    if (window) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
            return sub->mdiArea();
    }
    return nullptr;
}

QMdiSubWindow *addToArea(QMdiArea *area, QWidget *window, bool maximized)
{
    if (!area)
        return nullptr;
    QMdiSubWindow *sub = area->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (maximized)
        sub->showMaximized();
    else
        sub->show();
    return sub;
}

void bringToFront(QWidget *window, bool maximized)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        if (sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        if (maximized)
            sub->showMaximized();
        else
            sub->show();
    } else {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void closeWindow(QWidget *window)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

} // namespace ui
