#pragma once

#include "platform/components/OutsideComponent.h"
#include "platform/db/Recordset.h"

#include <QString>

namespace db {
class Connection;
}

// The diagnosis-code search ("Drossel.ICDCodeSearch"): accepts a typed ICD
// code, or lets the nurse pick one from the codes that begin with the text
// or whose description contains it.
class ICDCodeSearch : public components::OutsideComponent {
public:
    static constexpr const char *progId = "Drossel.ICDCodeSearch";

    // The code accepted by the last successful validation; isphilhealth
    // also offers the insurance's valid case-rate codes.
    struct clsICDRecord {
        bool isphilhealth = false;
        QString ICDCode;
        QString Description;
    };
    clsICDRecord clsICD;

    // True when a code was accepted for the text: the text itself when it is
    // a code, else the one the nurse picked from the list (an empty text
    // lists every code). False when nothing matched or the list was left;
    // clsICD then keeps what it held. `kind` is the list's subject
    // ("Diagnosis").
    bool ValidateICDCode(const QString &text, const QString &kind = QStringLiteral("Diagnosis"));

    // The rows the list offers for a text (Code, Description), codes in
    // order; the case-rate codes only with isphilhealth.
    db::Recordset matching(db::Connection &conn, const QString &text) const;
    // The code's row when the text is exactly a code; empty otherwise.
    db::Recordset exactCode(db::Connection &conn, const QString &text) const;
};
