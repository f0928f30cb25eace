#pragma once

#include "support/ForwardingConnection.h"

#include <QSet>
#include <QStringList>

namespace testsupport {

// The hospital's procedures that the program runs for what they do, not for
// what they answer: on the hospital's server they answer no rows, whatever
// the demo file's emulation of them answers. Canonical names
// ("STATION..SaveAcknowledgement"), compared without case.
const QSet<QString> &proceduresThatAnswerNothing();

// The hospital's server as far as those procedures go: every call reaches
// the demo file and has its effect there, but a procedure of the list
// answers no rows. A save that decided from what such a procedure answered
// on the demo file fails on it.
class SilentProceduresConnection : public ForwardingConnection {
public:
    explicit SilentProceduresConnection(db::Connection &inner, QSet<QString> silent = proceduresThatAnswerNothing());

    QStringList silenced;  // the calls whose answer was dropped, in order

    db::Recordset callProcedure(const QString &name, const db::Params &args) override;

private:
    QSet<QString> m_silent;
};

} // namespace testsupport
