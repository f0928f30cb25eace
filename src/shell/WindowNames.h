#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// True for the name of one of the system's windows (frmSearch, frmCharge,
// frmHBPS, ValidateICDCode, ...): the names the openers of the main window
// and of the chart are registered under.
bool isKnownWindowName(const QString &name);
// Every such name, in alphabetical order.
const QStringList &knownWindowNames();

// Called where an opener is registered: a name that is no window of the
// system (a typo would otherwise show "not available yet" silently) is
// reported in the program log and as a warning. Never stops the program.
// Answers whether the name is known.
bool checkOpenerName(const QString &registry, const QString &name);

} // namespace shell
