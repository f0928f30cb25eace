#pragma once

#include "platform/components/OutsideComponent.h"
#include "platform/db/Recordset.h"

#include <QString>

namespace components {

// The results component: the results of one admission by kind, "1" x-ray,
// "2" ultrasound, "3" CT scan, "4" laboratory. Read over the connection the
// component was handed at start-up (or the shared one).
//
// Kinds "1" to "3" answer "TRANS. NO", "EXAM. NAME", "TRANS. DATE",
// "RESULT DATE", "DR. LASTNAME", "DR. FIRSTNAME", "Dr. MiddleName" and
// "Interpretation"; kind "4" answers RequestNum, Resultdate, LabExamID,
// LabExam, SectionName and Reference (the charge slip). Another kind answers
// an empty recordset. Database errors reach the caller.
class ActivityResults : public OutsideComponent {
public:
    static constexpr const char *progId = "Brimsel.clsResults";
    virtual db::Recordset GetResults(const QString &admission, const QString &kind) = 0;
};

} // namespace components
