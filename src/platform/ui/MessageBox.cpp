/*
 * Puts a question to the user in a modal Qt box and returns the answer chosen, or answers without
 * showing a box when a responder is installed or the platform is offscreen. msgBox tries those two
 * routes first, in that order, and only then builds a box with createMessageBox and runs it. A
 * button set becomes an ordered list of answers, from which the buttons are added, the default is
 * picked and the click is read back. The installed responder and the application title are state
 * shared by all calls.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/TitleWidth.h"

#include <QApplication>
#include <QGuiApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QtDebug>
#include <memory>

namespace ui {

namespace {

// The newest installed responder, or null. It is not owned: each responder puts itself here and
// keeps the one before it in m_previous.
ScriptedResponder *g_responder = nullptr;

// Each answer needs a Qt button of its own, since msgBox finds the answer by comparing these
// values with the clicked button.
QMessageBox::StandardButton standardButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(Icon icon)
{
    switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

bool headless()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// The box centres itself over the window that asked once it has its final
// size (which it takes as it shows), from where that window stands as the
// program placed it. The window system's own idea of a frameless dialog's
// place can lag behind (it stays at the screen's corner), and a box placed by
// it lands at the corner too.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        const QWidget *asking = parentWidget() ? parentWidget()->window() : nullptr;
        // Without a visible window to centre over, the box stays where Qt placed it.
        if (!asking || !asking->isVisible())
            return;
        const QRect over = asking->frameGeometry();
        QRect box(QPoint(0, 0), frameGeometry().size());
        box.moveCenter(over.center());
        const QScreen *screen = asking->screen();
        if (screen) {
            const QRect s = screen->availableGeometry();
            // Keeps the box on the screen. QRect::right() is left + width - 1, hence the + 1: on a
            // screen 1000 wide starting at 0, a box 300 wide may start at 999 - 300 + 1 = 700 at
            // most. For a box 1200 wide that limit would be -200, below the lower bound, so qMax
            // raises it to 0 and the left edge, like the top edge of a box too tall, stays in
            // view.
            box.moveTo(qBound(s.left(), box.left(), qMax(s.left(), s.right() - box.width() + 1)),
                       qBound(s.top(), box.top(), qMax(s.top(), s.bottom() - box.height() + 1)));
        }
        move(box.topLeft());
    }
};

} // namespace

QList<Answer> buttonAnswers(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

// The index counts from 0 in buttonAnswers order: for YesNoCancel, 1 gives No, while 3 or -1 falls
// back to Yes.
Answer defaultAnswer(Buttons buttons, int defaultButton)
{
    const QList<Answer> answers = buttonAnswers(buttons);
    return (defaultButton >= 0 && defaultButton < answers.size()) ? answers.at(defaultButton)
                                                                  : answers.first();
}

// The result must belong to the set, because createMessageBox looks up its button in the box.
Answer escapeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel: return Answer::Cancel;
    }
    return Answer::Cancel;
}

namespace {
QString g_applicationTitle;
}

void setApplicationTitle(const QString &title)
{
    g_applicationTitle = title;
}

QString applicationTitle()
{
    return g_applicationTitle.isEmpty() ? QGuiApplication::applicationDisplayName() : g_applicationTitle;
}

QString effectiveTitle(const QString &title)
{
    return title.isEmpty() ? applicationTitle() : title;
}

QString answerName(Answer answer)
{
    switch (answer) {
    case Answer::Ok: return QStringLiteral("Ok");
    case Answer::Cancel: return QStringLiteral("Cancel");
    case Answer::Abort: return QStringLiteral("Abort");
    case Answer::Retry: return QStringLiteral("Retry");
    case Answer::Ignore: return QStringLiteral("Ignore");
    case Answer::Yes: return QStringLiteral("Yes");
    case Answer::No: return QStringLiteral("No");
    }
    return QString();
}

QMessageBox *createMessageBox(const QString &text, Buttons buttons, Icon icon,
                              const QString &title, int defaultButton)
{
    // An open modal dialog comes before the active window, so that the box belongs to the dialog
    // that asked. With neither, the box has no parent and is not centred by showEvent.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    auto *box = new CentredMessageBox(messageIcon(icon), effectiveTitle(title), text, QMessageBox::NoButton, parent);
    for (Answer answer : buttonAnswers(buttons))
        box->addButton(standardButton(answer));
    // Must follow the loop above: Qt finds the default among the buttons already added.
    box->setDefaultButton(standardButton(defaultAnswer(buttons, defaultButton)));
    // A short text would make the box narrower than its title: the box
    // keeps room for the whole title.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout()))
        grid->addItem(new QSpacerItem(titleBarWidth(box->windowTitle(), box->font()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box->setEscapeButton(box->button(standardButton(escapeAnswer(buttons))));
    return box;
}

Answer msgBox(const QString &text, Buttons buttons, Icon icon, const QString &title,
              int defaultButton)
{
    // Checked before the platform, so a test with a responder gets its queued answers on the
    // offscreen platform too, without the warning below.
    if (ScriptedResponder *responder = ScriptedResponder::current()) {
        ShownBox box;
        box.text = text;
        box.title = effectiveTitle(title);
        box.icon = icon;
        box.buttons = buttons;
        box.defaultButton = defaultButton;
        return responder->answer(std::move(box));
    }
    if (headless()) {
        const Answer answer = defaultAnswer(buttons, defaultButton);
        qWarning().noquote() << "msgBox without a ScriptedResponder on the offscreen platform;"
                             << "answering" << answerName(answer) << "to:" << text;
        return answer;
    }

    std::unique_ptr<QMessageBox> box(createMessageBox(text, buttons, icon, title, defaultButton));
    box->exec();
    // Closing by Esc reports the escape button as clicked. If no button was recorded, nothing in
    // the loop matches and the escape answer is returned.
    const QMessageBox::StandardButton clicked = box->standardButton(box->clickedButton());
    for (Answer answer : buttonAnswers(buttons)) {
        if (standardButton(answer) == clicked)
            return answer;
    }
    return escapeAnswer(buttons);
}

// --- ScriptedResponder -------------------------------------------------------

ScriptedResponder::ScriptedResponder() : m_previous(g_responder)
{
    g_responder = this;
}

ScriptedResponder::~ScriptedResponder()
{
    // Only the newest responder may uninstall itself, so nested ones have to be destroyed in
    // reverse order of creation.
    if (g_responder == this)
        g_responder = m_previous;
    else
        qWarning("ScriptedResponder destroyed out of order");
}

ScriptedResponder *ScriptedResponder::current()
{
    return g_responder;
}

void ScriptedResponder::queue(Answer answer)
{
    m_queue.append(answer);
}

void ScriptedResponder::queue(std::initializer_list<Answer> answers)
{
    for (Answer a : answers)
        m_queue.append(a);
}

const ShownBox &ScriptedResponder::last() const
{
    Q_ASSERT(!m_shown.isEmpty());
    return m_shown.constLast();
}

QStringList ScriptedResponder::texts() const
{
    QStringList result;
    for (const ShownBox &box : m_shown)
        result.append(box.text);
    return result;
}

void ScriptedResponder::clear()
{
    m_shown.clear();
    m_unexpected = 0;
}

// Takes the box by value to fill in the outcome before recording it. A queued answer is used up
// even when the box has no such button: Yes queued for an OkCancel box logs a warning and is still
// returned.
Answer ScriptedResponder::answer(ShownBox box)
{
    if (m_queue.isEmpty()) {
        box.answer = defaultAnswer(box.buttons, box.defaultButton);
        box.scripted = false;
        ++m_unexpected;
    } else {
        box.answer = m_queue.takeFirst();
        box.scripted = true;
        if (!buttonAnswers(box.buttons).contains(box.answer)) {
            qWarning().noquote() << "ScriptedResponder: queued answer" << answerName(box.answer)
                                 << "is not a button of the box:" << box.text;
        }
    }
    // Recorded last, so that the entry in m_shown holds the final answer and scripted flag.
    m_shown.append(box);
    return box.answer;
}

} // namespace ui
