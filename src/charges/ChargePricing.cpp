/*
 * Works out line amounts in decimals from the arguments alone, without shared state or any order
 * of calls.
 */
#include "charges/ChargePricing.h"

namespace charges {

db::Decimal listCostAmount(const db::Decimal &quantity, const db::Decimal &unitPrice)
{
    // The 0.9 share is added once, whatever the quantity: 3 at 10 gives 30 + 9 = 39.
    return quantity * unitPrice + unitPrice * *db::Decimal::parse(QStringLiteral("0.9"));
}

db::Decimal statAmount(const db::Decimal &amount, const db::Decimal &unitPrice, const db::Decimal &ratePercent,
                       bool isStat)
{
    if (!isStat)
        return amount;
    return amount + unitPrice * ratePercent / db::Decimal(100);
}

db::Decimal oxygenAmount(int computationType, qint32 consumed, const db::Decimal &unitPrice)
{
    const db::Decimal quantity(consumed > 0 ? consumed : 1);
    if (computationType == 1)
        return quantity * unitPrice;
    // At 80 a unit, 250 gives 80 x 250 / 100 = 200, while 40 stays at 80.
    if (consumed > 99)
        return unitPrice * db::Decimal(consumed) / db::Decimal(100);
    return unitPrice;
}

bool isRateClass(const QString &classLetter)
{
    return classLetter.size() == 1 && classLetter[0] >= u'A' && classLetter[0] <= u'H';
}

db::Decimal internationalPrice(const db::Decimal &unitPrice)
{
    return unitPrice * *db::Decimal::parse(QStringLiteral("1.1"));
}

} // namespace charges
