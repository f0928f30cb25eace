#pragma once

#include <QString>

class frmFinal;
class QWidget;
namespace components {
class ActivityRequest;
}
class clsCodeSearch;

// What the chart-records pages share: the chart they sit on and the outside
// components they call.
namespace chartrecords {

// The request component created at start-up, or one of our own on the
// shared connection when start-up left a stand-in there (tests).
components::ActivityRequest &activityRequests();
// The code search created at start-up, or one of our own on the shared
// connection.
clsCodeSearch &codeSearch();

// Whether a header box holds no patient yet (its text begins with a blank);
// the Exit buttons of the pages then do nothing.
bool startsWithBlank(const QString &text);

} // namespace chartrecords
