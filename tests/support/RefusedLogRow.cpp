/*
 * Runs a save while the database is made to refuse its log row, and builds the message text
 * expected from it.
 */
#include "support/RefusedLogRow.h"

#include "platform/app/ProgramLog.h"
#include "platform/db/DemoConnection.h"

#include <QFile>
#include <QTemporaryDir>

namespace testsupport {

QString programLogOfRefusedSave(db::DemoConnection &conn, const Refusal &refusal, const std::function<void()> &save)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.log"));
    conn.runNativeScript(QLatin1String(refusal.make));
    app::setProgramLogPath(path);
    save();
    app::setProgramLogPath(QString());
    // An empty undo means the refusal cannot be taken back, as with the dropped log table.
    if (*refusal.undo)
        conn.runNativeScript(QLatin1String(refusal.undo));
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

QString undoneWithLogRow(const QString &nothingDone, const Refusal &refusal)
{
    // With no reason the text stops at the open bracket, so it serves as a prefix; with "disk
    // full" the sentence is completed.
    const QString start = nothingDone + QStringLiteral(": the station log could not record the save (");
    if (!*refusal.reason)
        return start;
    return start + QLatin1String(refusal.reason) + QStringLiteral("), and the database undid the save with it.");
}

} // namespace testsupport
