#pragma once

#include "charges/ChargeLines.h"
#include "rules/SaveGates.h"
#include "shell/Settings.h"

#include <QDateTime>
#include <optional>

class QWidget;

namespace db {
class Connection;
}
namespace components {
struct StockCardEntry;
}

namespace charges {

// The stock-card movement of an inventory line posted under a slip by a
// user at a station (the line's location, dosage, description and AR code;
// the patient's room; the revenue from the location's inventory type, asked
// on the connection of the posting).
components::StockCardEntry stockCardLine(db::Connection &conn, const ui::CellTable &t, int row,
                                         const ChargeContext &context, const QString &slip, const QDateTime &when,
                                         const QString &patientType, const QString &userId,
                                         const QString &stationCode);

// Who posts the lines and the switches the writes go by: the user who
// signed the save, the station, the requesting doctor named for "IC" lines,
// and the package-slip and oxygen-tank switches as the window loaded them.
struct PostingValues {
    QString userId;
    QString stationCode;
    QString doctorCode;
    QString doctorName;
    bool onlyPackageSlip = false;      // OnlyShowPackageCSlip
    bool openCloseTank = false;        // AllowOpenCloseTank
    QString tankItemCode;              // OXTankItemCode
    bool pipeNoInitialCharge = false;  // PipeOXNoInitialCharge
    // AllowZeroOnHand: an issue takes no more than is on hand. As the ward's
    // setting stands unless the window says otherwise.
    bool checkStock = gAllowZeroOnHand;

    // The signed-in user, station, requesting doctor and switches as they
    // stand now.
    static PostingValues current();
    // The terms of the kind's line rows.
    rules::LineTerms lineTerms() const { return {checkStock, openCloseTank, tankItemCode}; }
};

// What a save posted.
struct PostedSlip {
    QString slipNumber;      // empty when no line was complete
    QDateTime postedAt;
    bool tankOpened = false;
    int linesPosted = 0;
    // The window's message when the posting found, under the admission's
    // hold, that a line may no longer be posted (a line row of its list: the
    // tank item while a tank is open, the stock taken meanwhile, the item
    // posted meanwhile); nothing was written. refusalBox is how the window
    // shows it, refusedRow the line's grid row.
    QString refusal;
    rules::GateRefusal refusalBox;
    int refusedRow = -1;
};

// Save of the charge window: every check first, then the sign-in, then
// every complete line posted under one new slip number in one transaction.
class ChargePosting {
public:
    ChargePosting(ui::CellTable &table, const ChargeContext &context, QWidget *parent = nullptr);

    // The checks before anything is asked or written (account, clearance,
    // blank grid, missing quantities, duplicates, pharmacy lines without a
    // dosage, and every line row of the list for every line: the repeat
    // question asked, a Yes noted in the line); each refusal shows its
    // message. False: nothing happens.
    bool checkLines();

    // The whole save: checks, confirmation, sign-in, requesting doctor for
    // an "IC" line, posting, the tank message. Answers the posted slip, or
    // no value when the save was refused, cancelled or failed (a failure
    // shows the common error box and writes nothing). `beforePosting` runs
    // once the user has signed (the window disables Save there).
    std::optional<PostedSlip> save(const std::function<void()> &beforePosting = {});

    // The writes of the save, in the caller's view: one transaction on the
    // connection holding the admission, the number drawn at the first
    // complete line. The save's conditions (rules::chargeGates) are asked
    // again there first: rules::SaveRefused when one of the save's own rows
    // no longer holds; a line row (the tank item while a tank is open, the
    // item posted today since the line was entered, the stock) answers
    // PostedSlip::refusal. The stock is taken conditionally, after every
    // line, in one fixed order (moveStock). Throws on a failure (nothing
    // stays written).
    PostedSlip post(db::Connection &conn, const QDateTime &now, const PostingValues &values);
    // The same by the current user, doctor and switches.
    PostedSlip post(db::Connection &conn, const QDateTime &now);

    // The last save was refused under the admission's hold: what it decides
    // from changed since the window read it (another desktop's posting, an
    // opened tank, the stock taken, the account closed), so what the window
    // lists of the patient is no longer so.
    bool refusedUnderHold() const { return m_refusedUnderHold; }

private:
    ui::CellTable &m_t;
    const ChargeContext &m_ctx;
    QWidget *m_parent;
    bool m_refusedUnderHold = false;
};

} // namespace charges
