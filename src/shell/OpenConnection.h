#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <concepts>
#include <functional>
#include <memory>
#include <stop_token>
#include <type_traits>

namespace shell {

// How the sign-in opens its connection, off the UI thread: told what it is
// doing (progress) and whether the nurse gave the attempt up (stop), so
// that a wait it can end (another program's build of the demo file) ends.
// An opening with nothing to give up may take the progress alone.
class OpenConnection {
public:
    using Progress = std::function<void(const QString &)>;

    OpenConnection() = default;
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, OpenConnection>
                 && std::invocable<F &, const Progress &, std::stop_token>)
    OpenConnection(F open) : m_open(std::move(open))
    {
    }
    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, OpenConnection>
                 && !std::invocable<F &, const Progress &, std::stop_token> && std::invocable<F &, const Progress &>)
    OpenConnection(F open)
        : m_open([open = std::move(open)](const Progress &progress, std::stop_token) mutable { return open(progress); })
    {
    }

    explicit operator bool() const { return bool(m_open); }
    std::unique_ptr<db::Connection> operator()(const Progress &progress, std::stop_token stop = {}) const
    {
        return m_open(progress, std::move(stop));
    }

private:
    std::function<std::unique_ptr<db::Connection>(const Progress &, std::stop_token)> m_open;
};

} // namespace shell
