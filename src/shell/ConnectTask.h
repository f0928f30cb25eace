#pragma once

#include "platform/db/Connection.h"
#include "shell/OpenConnection.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace shell {

// Opens the database connection on a worker thread, so that the sign-in
// screen keeps answering (and can give up) while a server does not answer
// or the demo file is being built. The outcome arrives on the thread that
// started the attempt, as a signal; an attempt given up (cancel(), a new
// start, the task's end) is dropped when its outcome comes, whenever that is.
// The opening is told that it was given up through its stop token, so that
// a wait it can end (for another program's build of the demo file) ends.
class ConnectTask : public QObject {
    Q_OBJECT
public:
    using Progress = OpenConnection::Progress;
    using Open = OpenConnection;

    explicit ConnectTask(QObject *parent = nullptr);
    ~ConnectTask() override;

    void start(Open open);
    void cancel();
    bool running() const { return bool(m_attempt); }
    // The connection of the last connected() signal.
    std::unique_ptr<db::Connection> takeConnection() { return std::move(m_connection); }

signals:
    void progress(const QString &text);
    void connected();
    // reached: the database was reached and refused (db::reachedAndRefused);
    // message then says what was found.
    void failed(const QString &message, bool reached);

private:
    struct Attempt;
    std::shared_ptr<Attempt> m_attempt;
    std::unique_ptr<db::Connection> m_connection;
};

} // namespace shell
