#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

namespace ui {

// Every modal dialog of the program is run through here; it answers the
// dialog's result code (QDialog::Accepted, QDialog::Rejected or the code
// given to done()). Outside tests this is dlg.exec().
//
// While a ModalResponder is installed the dialog is shown without a nested
// event loop: it is shown (so its show-time logic runs and the events it
// posts for itself are delivered) and handed to the next queued handler.
// The result is the code of the done()/accept()/reject() called while it was
// open. A dialog the handler left open is closed as the nurse would leave
// it, so that its own closing runs: with the handler's Rejected through its
// close box (closeEvent and its cancel path), with Accepted through accept(),
// with another code through done(). With no handler queued the dialog is
// closed through its close box. A dialog that will not close (no close box,
// or its close asked a question answered No) would still be waiting in the
// program: it is hidden, answers Rejected and is noted (stayedOpen).
// Without a responder on the "offscreen" platform the dialog is closed
// through its close box, with a warning, rather than waiting for a click that
// can never come.
int execModal(QDialog &dlg);

// Answers modal dialogs in tests; the newest installed one is used.
class ModalResponder {
public:
    // Acts on the open dialog: find its controls by object name, type into
    // them, click its buttons. Returns how to close the dialog when the
    // handler did not close it itself (see execModal).
    using Handler = std::function<int(QDialog &)>;

    struct ShownDialog {
        QString objectName;
        QString windowTitle;
        QString className;
        int result = 0;
        bool handled = false;   // a queued handler answered it
        bool stayedOpen = false; // it did not close: the program would still wait
    };

    ModalResponder();
    ~ModalResponder();
    ModalResponder(const ModalResponder &) = delete;
    ModalResponder &operator=(const ModalResponder &) = delete;

    void queue(Handler handler);
    int pending() const { return int(m_handlers.size()); }

    const QList<ShownDialog> &shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    QStringList shownNames() const;
    // Dialogs answered without a queued handler.
    int unexpected() const { return m_unexpected; }
    // Dialogs that refused to close when answered.
    int stayedOpen() const { return m_stayedOpen; }
    void clear();

    // Used by execModal.
    static ModalResponder *current();
    int run(QDialog &dlg);

private:
    QList<Handler> m_handlers;
    QList<ShownDialog> m_shown;
    int m_unexpected = 0;
    int m_stayedOpen = 0;
    ModalResponder *m_previous = nullptr;
};

} // namespace ui
