#include "shell/ConnectTask.h"

#include "platform/db/DbRefusal.h"

#include <QCoreApplication>
#include <QPointer>
#include <thread>

namespace shell {

// What one attempt shares with its worker. The task is read only on the
// thread of the task (the worker only posts to it); the worker reads whether
// the attempt was given up through its stop token.
struct ConnectTask::Attempt {
    QPointer<ConnectTask> task;
    std::stop_source givenUp;
};

namespace {

struct Outcome {
    std::unique_ptr<db::Connection> connection;
    QString error;
    bool reached = false;
};

} // namespace

ConnectTask::ConnectTask(QObject *parent) : QObject(parent) {}

ConnectTask::~ConnectTask()
{
    cancel();
}

void ConnectTask::cancel()
{
    if (m_attempt)
        m_attempt->givenUp.request_stop();
    m_attempt.reset();
}

void ConnectTask::start(Open open)
{
    cancel();
    auto attempt = std::make_shared<Attempt>();
    attempt->task = this;
    m_attempt = attempt;
    // The program's object lives as long as the program: posted to, it runs
    // the outcome on this thread even when the task is gone, so that a late
    // connection is closed on the thread that owns it.
    QObject *const home = QCoreApplication::instance();
    const auto deliver = [home](std::function<void()> fn) {
        if (home)
            QMetaObject::invokeMethod(home, std::move(fn), Qt::QueuedConnection);
    };
    // A plain thread, left to itself: a login that hangs until its time-out
    // must not hold up the program's end.
    std::thread([attempt, open = std::move(open), deliver, stop = attempt->givenUp.get_token()]() {
        const Progress progress = [attempt, deliver](const QString &text) {
            deliver([attempt, text] {
                if (!attempt->givenUp.stop_requested() && attempt->task)
                    emit attempt->task->progress(text);
            });
        };
        auto outcome = std::make_shared<Outcome>();
        try {
            outcome->connection = open(progress, stop);
        } catch (const db::DbError &e) {
            outcome->error = e.description();
            outcome->reached = db::reachedAndRefused(e);
        } catch (const std::exception &e) {
            outcome->error = QString::fromLocal8Bit(e.what());
        }
        // The posted call's wrapper may be let go here, after the program's
        // thread has run it: the call therefore takes the connection out of
        // it at once, so that a connection given up is closed on the thread
        // that owns it, never here.
        deliver([attempt, outcome = std::move(outcome)] {
            std::unique_ptr<db::Connection> connection = std::move(outcome->connection);
            ConnectTask *task = attempt->task;
            if (attempt->givenUp.stop_requested() || !task)
                return;  // a late connection ends here
            task->m_attempt.reset();
            if (connection) {
                task->m_connection = std::move(connection);
                emit task->connected();
            } else {
                emit task->failed(outcome->error.isEmpty() ? QStringLiteral("The connection could not be opened.")
                                                           : outcome->error,
                                  outcome->reached);
            }
        });
    }).detach();
}

} // namespace shell
