/*
 * Routes a request by its kind to the function registered for it in one table that all
 * ActivityRequest objects share. Kinds are trimmed both when stored and when looked up, so "1" and
 * " 1 " name the same entry.
 */
#include "platform/components/ActivityRequest.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QHash>

namespace components {

namespace {

QHash<QString, ActivityRequest::Lister> &listers()
{
    static QHash<QString, ActivityRequest::Lister> table;
    return table;
}

} // namespace

void ActivityRequest::registerKind(const QString &kind, Lister lister)
{
    listers().insert(kind.trimmed(), std::move(lister));
}

bool ActivityRequest::hasKind(const QString &kind)
{
    return listers().contains(kind.trimmed());
}

void ActivityRequest::resetKinds()
{
    listers().clear();
}

db::Recordset ActivityRequest::GetRequests(const QString &admission, const QString &kind)
{
    const auto it = listers().constFind(kind.trimmed());
    // An unregistered kind is answered before the connection is checked, so it does not throw when
    // there is none.
    if (it == listers().constEnd())
        return db::Recordset();
    if (!connection())
        throw db::DbError(QStringLiteral("The request component has no connection."));
    return (*it)(*connection(), admission);
}

void registerActivityRequest(const QString &progId)
{
    Registry::instance().registerClass<ActivityRequest>(progId);
}

} // namespace components
