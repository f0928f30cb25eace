#include "platform/ui/WaitNotice.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

namespace ui {

namespace {

QStatusBar *activeStatusBar()
{
    QWidget *w = QApplication::activeWindow();
    if (!w)
        w = QApplication::activeModalWidget();
    for (; w; w = w->parentWidget()) {
        if (auto *main = qobject_cast<QMainWindow *>(w))
            return main->statusBar();
    }
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(top); main && main->isVisible())
            return main->statusBar();
    return nullptr;
}

} // namespace

void setDatabaseWaiting(bool waiting)
{
    static bool shown = false;
    static QPointer<QStatusBar> bar;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (waiting == shown)
        return;
    shown = waiting;
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        bar = activeStatusBar();
        if (bar) {
            bar->showMessage(QStringLiteral("Waiting for another desktop to finish saving..."));
            bar->repaint();
        }
    } else {
        QApplication::restoreOverrideCursor();
        if (bar) {
            bar->clearMessage();
            bar->repaint();
        }
        bar = nullptr;
    }
}

} // namespace ui
