#pragma once

#include "platform/db/Decimal.h"
#include "platform/db/Recordset.h"

#include <QString>

namespace db {
class Connection;
}

namespace hospitaldb {

// What is left of a stay's medicines is the program's own rule, defined
// once by the library that works it out for every list and save. The
// emulated procedures that answer it (the administered-medicines list and
// the check of medicines not given) read that rule, which its library hands
// over here as it loads; without it they refuse.
struct MedicineRules {
    db::Recordset (*patientMedicines)(db::Connection &conn, const QString &admissionId) = nullptr;
    db::Decimal (*leftToGive)(db::Connection &conn, const QString &admissionId, const QString &itemCode) = nullptr;
};
void setMedicineRules(const MedicineRules &rules);

} // namespace hospitaldb
