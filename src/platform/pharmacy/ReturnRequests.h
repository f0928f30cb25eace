#pragma once

#include <QString>

// The pharmacy's communication file (INVENTORY..TBPHARMACOMMUNICATION): the
// returns the ward asks of the pharmacy. The one rule of which of its rows
// still wait, read by the program's own queries and, in the demo database,
// by the emulated procedures (which name it $(OpenReturnRequest)), so that a
// change of the rule reaches both.
namespace pharmacy {

// The condition of a return request (alias CR) that was sent to the pharmacy
// and not yet processed: no status, and its own line not on the stock card (a
// return the ward posted itself is there under its slip, item and credit
// memo). One Send gives all its lines one credit memo, so the slip counts
// too: the pharmacy taking back one line of a credit memo leaves the other
// lines open. One predicate joined with AND; wrap it in parentheses to join
// it with OR.
QString openReturnRequestCondition();

// The part of it the pharmacy changes: the request has no status yet
// (neither processed nor revoked). Its column is named through `qualifier`
// ("CR." as above, or empty in an UPDATE of the file itself), so that a
// change made under a hold can still refuse a request the pharmacy has
// processed meanwhile.
QString unprocessedReturnRequestCondition(const QString &qualifier);

} // namespace pharmacy
