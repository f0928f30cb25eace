#include "shell/CommonBoxes.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "shell/Session.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

QDateTime GetServerDateTime()
{
    const db::Recordset rs = shell::connection().open(QStringLiteral("select GETDATE() AS Tdate"));
    // An empty answer is a database fault like any other: the reading on
    // hand would be stale, and the callers are about to stamp rows with it.
    if (rs.isEmpty())
        throw db::DbError(QStringLiteral("The server did not answer its date and time."));
    gServerNow = rs.dateTime(QStringLiteral("Tdate"));
    return gServerNow;
}

QString NullToSpace(QVariant &value)
{
    const QString text = value.isNull() ? QStringLiteral(" ") : db::Recordset::valueToText(value);
    value = text;
    return text;
}

namespace {

QWidget *findMainWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->objectName() == QLatin1String("mdiOrMenu"))
            return w;
    }
    return nullptr;
}

bool isOpenWindow(const QWidget *w, const QWidget *mainWindow)
{
    if (!w || w == mainWindow || !w->isWindow() || !w->isVisible())
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::SplashScreen:
        // Menus and tips close with the window they belong to.
        return false;
    default:
        return true;
    }
}

// The open windows, oldest first. Qt keeps no opening order of top-level
// windows, but a modal dialog is always newer than what was open beneath it,
// and the main window's child windows are the oldest of all, since they
// cannot be opened while a dialog is.
QList<QPointer<QWidget>> openWindows(QWidget *mainWindow)
{
    QList<QPointer<QWidget>> list;
    if (mainWindow) {
        if (auto *mdi = mainWindow->findChild<QMdiArea *>()) {
            const auto children = mdi->subWindowList(QMdiArea::CreationOrder);
            for (QMdiSubWindow *sub : children) {
                // A closed child may linger until it is deleted.
                if (!sub->isHidden())
                    list.append(sub);
            }
        }
    }

    QList<QWidget *> modal;
    for (QWidget *w = QApplication::activeModalWidget(); w;) {
        if (!isOpenWindow(w, mainWindow) || modal.contains(w))
            break;
        modal.prepend(w);
        // The dialog beneath is the modal window that opened this one.
        QWidget *owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        w = owner && owner->isModal() ? owner : nullptr;
    }

    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (isOpenWindow(w, mainWindow) && !modal.contains(w))
            list.append(w);
    }
    for (QWidget *w : modal)
        list.append(w);
    return list;
}

} // namespace

void UnloadAllForms(QWidget *mainWindow)
{
    if (!mainWindow)
        mainWindow = findMainWindow();

    // Collected afresh after every close: a window that closes others as it
    // closes must not leave the walk pointing at windows that are gone.
    QList<QPointer<QWidget>> tried;
    for (;;) {
        const QList<QPointer<QWidget>> open = openWindows(mainWindow);
        QWidget *next = nullptr;
        for (auto it = open.crbegin(); it != open.crend(); ++it) {
            if (*it && !tried.contains(*it)) {
                next = *it;
                break;
            }
        }
        if (!next)
            break;
        tried.append(next);
        try {
            next->close();
        } catch (...) {
            // Shutting down goes on whatever one window does.
        }
    }
}
