#pragma once

#include "platform/components/Registry.h"

#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace components {

// The members by which start-up hands the shared connection to the outside
// components. Every component of the start-up table derives from this;
// each overrides what it needs. The connection is the program's one shared
// connection (the components live in the same process and use it directly).
class OutsideComponent : public Component {
public:
    // The hand-over calls answer whether the component accepted the
    // connection; start-up stops the chain at the first refusal.
    virtual bool InitConnection(db::Connection &conn, const QString &mtsServerName = QString())
    {
        m_connection = &conn;
        Q_UNUSED(mtsServerName);
        return true;
    }
    virtual bool InitConnect(db::Connection &conn)
    {
        m_connection = &conn;
        return true;
    }
    // The diagnosis-code search takes the connection as a property.
    virtual void setActiveConnection(db::Connection &conn) { m_connection = &conn; }
    // Released at shutdown by the nursing-activity classes.
    virtual void Class_Terminate() {}
    // The code search prepares its classes after its properties are set.
    virtual void Initialize_Classes() {}

    // Late-bound properties set at start-up (MTS_Server, SearchMode,
    // CompanyName, DrugsORCSR, ...); a component reads those it knows.
    virtual void setProperty(const QString &name, const QVariant &value) { m_properties.insert(name, value); }
    QVariant property(const QString &name) const { return m_properties.value(name); }
    bool hasProperty(const QString &name) const { return m_properties.contains(name); }

    db::Connection *connection() const { return m_connection; }

private:
    db::Connection *m_connection = nullptr;
    QVariantMap m_properties;
};

} // namespace components
