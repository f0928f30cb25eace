#pragma once

#include "platform/db/Decimal.h"

#include <QHash>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace charges {

// What the ward has used of each issue of an admission, by slip and item:
// the doses given on the slip's medicine lines and the quantity set aside
// on its issues as unused or going home, none of which can go back to the
// pharmacy or be given again. The medicine lines are first brought up to
// date with the stock card, as the administered-medicines window does.
class UsedOfIssues {
public:
    UsedOfIssues(db::Connection &conn, const QString &admissionId);
    db::Decimal of(const QString &slip, const QString &itemCode) const;

private:
    QHash<QString, db::Decimal> m_used;
};

// What is left of an issue (an item on a slip) for the ward to give, keep
// or send back: issued less returned, revoked, asked of the pharmacy to be
// returned, given and kept. The doses given, the unused or going-home
// quantity and the returns of one issue never pass what was issued: every
// window that uses an issue up checks this again when it saves. None when
// the stock card holds no issue of the item on that slip.
std::optional<db::Decimal> leftOfIssue(db::Connection &conn, const QString &admissionId, const QString &slip, const QString &itemCode);

} // namespace charges
