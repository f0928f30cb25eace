#include "platform/ui/WaitNotice.h"

#include <QApplication>
#include <QLabel>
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
        if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible())
            return main->statusBar();
    }
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(top); main && main->isVisible())
            return main->statusBar();
    return nullptr;
}

QString databaseWaitingText()
{
    return QStringLiteral("Waiting for another desktop to finish saving...");
}

} // namespace

void setDatabaseWaiting(bool waiting)
{
    static bool shown = false;
    static QPointer<QLabel> notice;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (waiting == shown)
        return;
    shown = waiting;
    if (waiting) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The main window's panels fill its status bar, so that a status
        // message would have no room: the notice is laid over the whole bar
        // instead, and painted at once, since no event is processed while
        // the program waits.
        QStatusBar *bar = activeStatusBar();
        if (bar && bar->isVisible()) {
            notice = new QLabel(databaseWaitingText(), bar);
            notice->setObjectName(QStringLiteral("lblDatabaseWaiting"));
            notice->setAutoFillBackground(true);
            notice->setFrameShape(QFrame::Panel);
            notice->setFrameShadow(QFrame::Sunken);
            notice->setIndent(4);
            notice->setGeometry(bar->rect());
            notice->raise();
            notice->show();
            notice->repaint();
        }
    } else {
        QApplication::restoreOverrideCursor();
        if (notice) {
            QWidget *bar = notice->parentWidget();
            delete notice;
            if (bar)
                bar->repaint();
        }
    }
}

} // namespace ui
