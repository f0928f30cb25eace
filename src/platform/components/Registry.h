#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace components {

// The base of every outside component created by ProgID.
class Component {
public:
    virtual ~Component();
};

using Factory = std::function<std::unique_ptr<Component>()>;

// Outside components by ProgID, compared without regard to letter case.
// Subsystems register their components at start-up, before the first
// createObject; the platform's own ones (the key-press filter) are there
// from the start.
class Registry {
public:
    static Registry &instance();

    // A second registration under the same ProgID replaces the first.
    void registerClass(const QString &progId, Factory factory);
    template <class T>
    void registerClass(const QString &progId)
    {
        registerClass(progId, [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }
    void unregisterClass(const QString &progId);
    bool isRegistered(const QString &progId) const;
    QStringList progIds() const;

    // A new object, or null when the ProgID is unknown or its factory gave
    // none. A factory's exception passes to the caller.
    std::unique_ptr<Component> create(const QString &progId) const;

private:
    Registry();
    struct Entry {
        QString progId;
        Factory factory;
    };
    QHash<QString, Entry> m_entries;  // by lower-cased ProgID
};

// Creates the component registered under progId. When it cannot be created
// (not registered, its factory failed or gave none, or, for createObjectAs,
// it is not a T) the program shows "Cannot create object <progId>. Register
// this DLL." (title "Notification", information icon) and ends at once
// through app::terminateProgram; should that return (a test's hook), the
// answer is null.
std::unique_ptr<Component> createObject(const QString &progId);

// Reports a component that cannot be created and ends the program.
void reportCreationFailure(const QString &progId, const QString &reason);

template <class T>
std::unique_ptr<T> createObjectAs(const QString &progId)
{
    std::unique_ptr<Component> object = createObject(progId);
    if (!object)
        return nullptr;
    if (auto *typed = dynamic_cast<T *>(object.get())) {
        object.release();
        return std::unique_ptr<T>(typed);
    }
    reportCreationFailure(progId, QStringLiteral("the object is not of the type asked for"));
    return nullptr;
}

} // namespace components
