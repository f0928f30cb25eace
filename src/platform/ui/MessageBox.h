#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QMessageBox;

namespace ui {

// The button sets, icons and answers of the old MsgBox.
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// Every message box of the program. defaultButton 0, 1 or 2 is the first,
// second or third button of the set (out of range means the first). An empty
// title shows the application's display name. Closing the box by Esc or the
// title bar answers escapeAnswer(buttons).
//
// While a ScriptedResponder is installed no box is shown: the responder
// records it and answers. Without a responder on the "offscreen" platform
// (a test that forgot to install one) nothing could ever click the box, so
// it is not shown either: a warning is printed and the default button's
// answer is returned.
Answer msgBox(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const QString &title = QString(), int defaultButton = 0);

// The answers of the set's buttons, in the old left-to-right order.
QList<Answer> buttonAnswers(Buttons buttons);
// The answer of button number defaultButton (the first when out of range).
Answer defaultAnswer(Buttons buttons, int defaultButton);
// What closing the box without a button answers: Cancel when the set has
// Cancel, No for Yes/No, Abort for Abort/Retry/Ignore, Ok for Ok alone.
Answer escapeAnswer(Buttons buttons);
// The title the box shows: title, or the application's own title when empty.
QString effectiveTitle(const QString &title);
// The application's own title, which a box without a title of its own
// shows; the program sets it as it starts. Until then (and when set empty)
// the application's display name.
void setApplicationTitle(const QString &title);
QString applicationTitle();
// The text of an answer ("Ok", "Cancel", ...), for test messages and logs.
QString answerName(Answer answer);

// The box msgBox shows outside tests, built but not run; exposed so that its
// make-up (buttons, default, escape button, icon, title) can be checked.
QMessageBox *createMessageBox(const QString &text, Buttons buttons, Icon icon,
                              const QString &title, int defaultButton);

// One box as msgBox was asked to show it, and what it answered.
struct ShownBox {
    QString text, title;           // title as shown (never empty)
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 0;
    Answer answer = Answer::Ok;     // what msgBox returned
    bool scripted = false;          // true when a queued answer was used
};

// Answers message boxes in tests. While one exists (the newest, when they
// are nested) msgBox records each box here and returns the next queued
// answer; with the queue empty it returns the default button's answer and
// counts the box as unexpected.
class ScriptedResponder {
public:
    ScriptedResponder();
    ~ScriptedResponder();
    ScriptedResponder(const ScriptedResponder &) = delete;
    ScriptedResponder &operator=(const ScriptedResponder &) = delete;

    void queue(Answer answer);
    void queue(std::initializer_list<Answer> answers);
    // Queued answers not used yet.
    int pending() const { return int(m_queue.size()); }

    const QList<ShownBox> &shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    // The last box shown; there must be one.
    const ShownBox &last() const;
    QStringList texts() const;
    // Boxes answered without a queued answer.
    int unexpected() const { return m_unexpected; }
    // Forgets the boxes shown and the unexpected count, not the queue.
    void clear();

    // Used by msgBox.
    static ScriptedResponder *current();
    Answer answer(ShownBox box);

private:
    QList<Answer> m_queue;
    QList<ShownBox> m_shown;
    int m_unexpected = 0;
    ScriptedResponder *m_previous = nullptr;
};

} // namespace ui
