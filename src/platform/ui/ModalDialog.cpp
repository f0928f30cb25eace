#include "platform/ui/ModalDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QtDebug>
#include <optional>

namespace ui {

namespace {

ModalResponder *g_responder = nullptr;

// Shows dlg as the responder's stand-in for exec(), notes any done() while it
// is open, and makes sure it is hidden again however the caller leaves.
class OpenDialog {
public:
    explicit OpenDialog(QDialog &dlg) : m_dlg(&dlg)
    {
        dlg.setResult(0);
        m_connection = QObject::connect(&dlg, &QDialog::finished, &dlg,
                                        [this](int result) { m_finished = result; });
        dlg.show();
        // Deliver what the dialog posted to itself while showing (deferred
        // loading, focus moves), as the dialog's own event loop would first.
        QCoreApplication::sendPostedEvents();
    }
    ~OpenDialog()
    {
        QObject::disconnect(m_connection);
        if (m_dlg && m_dlg->isVisible())
            m_dlg->hide();
    }
    OpenDialog(const OpenDialog &) = delete;
    OpenDialog &operator=(const OpenDialog &) = delete;

    bool alive() const { return !m_dlg.isNull(); }
    std::optional<int> finished() const { return m_finished; }

private:
    QPointer<QDialog> m_dlg;
    QMetaObject::Connection m_connection;
    std::optional<int> m_finished;
};

int runUnanswered(QDialog &dlg)
{
    OpenDialog open(dlg);
    if (open.alive() && !open.finished())
        dlg.reject();
    if (open.alive() && !open.finished())
        dlg.setResult(QDialog::Rejected);
    return open.finished().value_or(QDialog::Rejected);
}

} // namespace

int execModal(QDialog &dlg)
{
    if (ModalResponder *responder = ModalResponder::current())
        return responder->run(dlg);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        qWarning().noquote() << "execModal without a ModalResponder on the offscreen platform;"
                             << "rejecting" << dlg.metaObject()->className() << dlg.objectName();
        return runUnanswered(dlg);
    }
    return dlg.exec();
}

ModalResponder::ModalResponder() : m_previous(g_responder)
{
    g_responder = this;
}

ModalResponder::~ModalResponder()
{
    if (g_responder == this)
        g_responder = m_previous;
    else
        qWarning("ModalResponder destroyed out of order");
}

ModalResponder *ModalResponder::current()
{
    return g_responder;
}

void ModalResponder::queue(Handler handler)
{
    m_handlers.append(std::move(handler));
}

QStringList ModalResponder::shownNames() const
{
    QStringList names;
    for (const ShownDialog &d : m_shown)
        names.append(d.objectName);
    return names;
}

void ModalResponder::clear()
{
    m_shown.clear();
    m_unexpected = 0;
}

int ModalResponder::run(QDialog &dlg)
{
    // Recorded before the dialog runs, so that dialogs it opens itself come
    // after it in the list.
    const qsizetype index = m_shown.size();
    m_shown.append({dlg.objectName(), dlg.windowTitle(),
                    QString::fromLatin1(dlg.metaObject()->className()), 0, false});

    int result = QDialog::Rejected;
    if (m_handlers.isEmpty()) {
        ++m_unexpected;
        result = runUnanswered(dlg);
    } else {
        const Handler handler = m_handlers.takeFirst();
        m_shown[index].handled = true;
        OpenDialog open(dlg);
        if (open.finished()) {
            result = *open.finished();
        } else {
            const int returned = handler(dlg);
            if (open.finished()) {
                result = *open.finished();
            } else {
                result = returned;
                if (open.alive())
                    dlg.setResult(returned);
            }
        }
    }
    // Dialogs often set their caption while showing.
    m_shown[index].windowTitle = dlg.windowTitle();
    m_shown[index].result = result;
    return result;
}

} // namespace ui
