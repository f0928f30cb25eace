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
        // Modal while it is open, as exec() shows it: what the program does
        // as a modal window closes (the keyboard handed back to its owner)
        // happens here too.
        m_wasModal = dlg.testAttribute(Qt::WA_ShowModal);
        dlg.setAttribute(Qt::WA_ShowModal, true);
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
        if (m_dlg)
            m_dlg->setAttribute(Qt::WA_ShowModal, m_wasModal);
    }
    OpenDialog(const OpenDialog &) = delete;
    OpenDialog &operator=(const OpenDialog &) = delete;

    bool alive() const { return !m_dlg.isNull(); }
    std::optional<int> finished() const { return m_finished; }

private:
    QPointer<QDialog> m_dlg;
    QMetaObject::Connection m_connection;
    std::optional<int> m_finished;
    bool m_wasModal = false;
};

// Closes a dialog that is still open the way the nurse would leave it:
// Rejected through its close box (closeEvent, then its cancel path reject()),
// another answer through done(). A dialog that refuses to close (one without
// a close box, or whose close asked a question answered No) would still wait
// in the program: it is noted and hidden, and answers Rejected.
int closeAsTheNurseWould(QDialog &dlg, OpenDialog &open, int answer, bool *stayedOpen)
{
    if (answer == QDialog::Rejected)
        dlg.close();
    else if (answer == QDialog::Accepted)
        dlg.accept();
    else
        dlg.done(answer);
    if (open.finished())
        return *open.finished();
    if (!open.alive())
        return answer;
    if (!dlg.isVisible())
        return dlg.result();   // closed without finishing (a close event accepted)
    *stayedOpen = true;
    qWarning().noquote() << "execModal: the dialog" << dlg.metaObject()->className() << dlg.objectName()
                         << "did not close; it would still wait for the nurse";
    dlg.setResult(QDialog::Rejected);
    return QDialog::Rejected;
}

int runUnanswered(QDialog &dlg, bool *stayedOpen)
{
    OpenDialog open(dlg);
    if (open.finished())
        return *open.finished();
    return closeAsTheNurseWould(dlg, open, QDialog::Rejected, stayedOpen);
}

} // namespace

int execModal(QDialog &dlg)
{
    if (ModalResponder *responder = ModalResponder::current())
        return responder->run(dlg);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        qWarning().noquote() << "execModal without a ModalResponder on the offscreen platform;"
                             << "rejecting" << dlg.metaObject()->className() << dlg.objectName();
        bool stayedOpen = false;
        return runUnanswered(dlg, &stayedOpen);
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
    m_stayedOpen = 0;
}

int ModalResponder::run(QDialog &dlg)
{
    // Recorded before the dialog runs, so that dialogs it opens itself come
    // after it in the list.
    const qsizetype index = m_shown.size();
    m_shown.append({dlg.objectName(), dlg.windowTitle(),
                    QString::fromLatin1(dlg.metaObject()->className()), 0, false});

    int result = QDialog::Rejected;
    bool stayedOpen = false;
    if (m_handlers.isEmpty()) {
        ++m_unexpected;
        result = runUnanswered(dlg, &stayedOpen);
    } else {
        const Handler handler = m_handlers.takeFirst();
        m_shown[index].handled = true;
        OpenDialog open(dlg);
        if (open.finished()) {
            result = *open.finished();
        } else {
            const int returned = handler(dlg);
            if (open.finished())
                result = *open.finished();
            else if (!open.alive())
                result = returned;
            else
                result = closeAsTheNurseWould(dlg, open, returned, &stayedOpen);
        }
    }
    m_shown[index].stayedOpen = stayedOpen;
    if (stayedOpen)
        ++m_stayedOpen;
    // Dialogs often set their caption while showing.
    m_shown[index].windowTitle = dlg.windowTitle();
    m_shown[index].result = result;
    return result;
}

} // namespace ui
