/*
 * Keeps component factories by ProgID and creates objects from them. Keys are lower-cased on every
 * insert and lookup, while each entry keeps the spelling it was registered with for progIds.
 * createObject checks the registration, runs the factory through Registry::create and turns an
 * exception or a null result into one reported failure that ends the program.
 */
#include "platform/components/Registry.h"

#include "platform/app/ProgramLog.h"
#include "platform/app/Terminate.h"
#include "platform/components/KeyPressFilter.h"
#include "platform/ui/MessageBox.h"

#include <exception>

namespace components {

Component::~Component() = default;

Registry::Registry()
{
    // Passes *this because instance() is still constructing its static here; calling instance()
    // from this constructor would re-enter that initialisation.
    registerPlatformComponents(*this);
}

Registry &Registry::instance()
{
    static Registry registry;
    return registry;
}

void Registry::registerClass(const QString &progId, Factory factory)
{
    m_entries.insert(progId.toLower(), Entry{progId, std::move(factory)});
}

void Registry::unregisterClass(const QString &progId)
{
    m_entries.remove(progId.toLower());
}

bool Registry::isRegistered(const QString &progId) const
{
    return m_entries.contains(progId.toLower());
}

QStringList Registry::progIds() const
{
    QStringList ids;
    for (const Entry &e : m_entries)
        ids.append(e.progId);
    ids.sort(Qt::CaseInsensitive);
    return ids;
}

std::unique_ptr<Component> Registry::create(const QString &progId) const
{
    const auto it = m_entries.constFind(progId.toLower());
    // Calling an empty std::function would throw, so an entry without a factory answers null like
    // an unknown ProgID.
    if (it == m_entries.constEnd() || !it->factory)
        return nullptr;
    return it->factory();
}

void reportCreationFailure(const QString &progId, const QString &reason)
{
    // The log takes the reason, which the box leaves out.
    app::programLog(QStringLiteral("Cannot create object %1: %2").arg(progId, reason));
    ui::msgBox(QStringLiteral("Cannot create object ") + progId + QStringLiteral(". Register this DLL."),
               ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Notification"));
    app::terminateProgram(1);
}

std::unique_ptr<Component> createObject(const QString &progId)
{
    Registry &registry = Registry::instance();
    if (!registry.isRegistered(progId)) {
        reportCreationFailure(progId, QStringLiteral("not registered"));
        return nullptr;
    }
    std::unique_ptr<Component> object;
    // Stands when the factory returns null without throwing; either catch replaces it.
    QString reason = QStringLiteral("the factory gave no object");
    try {
        object = registry.create(progId);
    } catch (const std::exception &e) {
        reason = QStringLiteral("the factory failed: ") + QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("the factory failed");
    }
    if (!object)
        reportCreationFailure(progId, reason);
    return object;
}

} // namespace components
