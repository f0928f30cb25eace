#pragma once

#include "support/ForwardingConnection.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>

namespace testsupport {

// The hospital's procedures that the program runs for what they do, not for
// what they answer: on the hospital's server they answer no rows, whatever
// the demo file's emulation of them answers. Canonical names
// ("STATION..SaveAcknowledgement"), compared without case.
const QSet<QString> &proceduresThatAnswerNothing();

// The hospital's procedures whose answer the program reads by column, with
// the columns the hospital's procedure is known to answer, in the order a
// server may answer them: a column the demo's emulation answers and the list
// leaves out is not there; a listed column the emulation lacks stands for
// another column of the hospital's answer and comes back empty (NULL).
const QHash<QString, QStringList> &columnsTheProceduresAnswer();

// The hospital's procedures that may answer several rows in an order they
// do not promise (the postings of an item today): the demo's emulation
// answers them newest first; a server may answer them the other way round.
const QSet<QString> &proceduresAnsweringInNoPromisedOrder();

// The order the stand-in answers those procedures' rows in.
enum class RowOrder {
    AsTheDemo,  // as the demo's emulation answers them
    Reversed,   // the other way round: the postings of the day oldest first
};

// The parameters of the hospital's procedures whose demo emulation takes
// more (canonical names): the program sends those the hospital's take.
const QHash<QString, int> &parametersOfTheHospitalsProcedures();

// The hospital's server as far as those procedures go: every call reaches
// the demo file and has its effect there, but a procedure of the first list
// answers no rows, and one of the second answers only its columns; the
// procedures of the third list have the hospital's parameters, the charge
// slips' print procedures work as the hospital's (fiveValuePrint). A save
// that decided from what such a procedure answered only on the demo file
// fails on it.
class SilentProceduresConnection : public ForwardingConnection {
public:
    explicit SilentProceduresConnection(db::Connection &inner, QSet<QString> silent = proceduresThatAnswerNothing(),
                                        QHash<QString, QStringList> columns = columnsTheProceduresAnswer());

    // The same over a connection it owns: the session's connection of a
    // test that signs in on the hospital's server.
    static std::unique_ptr<db::Connection> owning(std::unique_ptr<db::Connection> inner);

    QStringList silenced;  // the calls whose answer was dropped, in order
    // The procedures whose parameters were read from the catalogue, in order.
    QStringList parameterCountsRead;
    RowOrder rowOrder = RowOrder::AsTheDemo;

    db::Recordset callProcedure(const QString &name, const db::Params &args) override;
    int procedureParameterCount(const QString &name) override;

private:
    QSet<QString> m_silent;
    QHash<QString, QStringList> m_columns;
};

} // namespace testsupport
