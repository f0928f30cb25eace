#pragma once

#include "platform/components/ActivityResults.h"

namespace results {

// The results component under its ProgID: the radiology results of an
// admission by section and its laboratory results, for the chart's lists.
class clsResults : public components::ActivityResults {
public:
    db::Recordset GetResults(const QString &admission, const QString &kind) override;
};

} // namespace results
