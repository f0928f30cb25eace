#include "builder/SeedPricing.h"

#include "platform/db/DemoConnection.h"
#include "platform/db/TsqlTranslator.h"
#include "platform/pricing/PatientPricing.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace hospitaldb {

namespace {

// A setup switch as the program's parameters read it: on when an active
// row of it holds exactly "1".
bool switchOn(db::DemoConnection &conn, const QString &field)
{
    for (db::Recordset rs = conn.open(QStringLiteral("SELECT value FROM STATION..tbNurseSetup WHERE Field = ? AND status = '1'"),
                                      {field});
         !rs.eof(); rs.moveNext())
        if (rs.text(0) == QLatin1String("1"))
            return true;
    return false;
}

// The rates of a priced service or exam, "RateA" to "RateH", by department
// and code.
using Rates = QHash<QString, QString>;

const QStringList &rateColumns()
{
    static const QStringList columns = {"RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH"};
    return columns;
}

void readRates(db::DemoConnection &conn, const QString &sql, QHash<QString, Rates> &out)
{
    for (db::Recordset rs = conn.open(sql); !rs.eof(); rs.moveNext()) {
        Rates rates;
        for (const QString &c : rateColumns())
            rates.insert(c, rs.isNull(c) ? QString() : rs.text(c));
        out.insert(rs.text(QStringLiteral("Dept")).trimmed() + u'|' + rs.text(QStringLiteral("Code")).trimmed(), rates);
    }
}

// The sections' exam catalogues, by department and code.
QHash<QString, Rates> examRates(db::DemoConnection &conn)
{
    const struct {
        const char *department, *table, *code;
    } exams[] = {
        {"LB", "BUILD_FILE..tbCoLabExam", "LabexamID"},   {"XR", "BUILD_FILE..tbCoXrayExam", "XrayexamID"},
        {"US", "BUILD_FILE..tbCoUltraExam", "UltraexamID"}, {"CT", "BUILD_FILE..tbCoCTExam", "CtExamID"},
        {"HS", "BUILD_FILE..tbCoHSExam", "HSExamID"},     {"NU", "BUILD_FILE..tbCoNucExam", "NucExamID"},
        {"PT", "BUILD_FILE..tbCoPTExam", "PTExamID"},     {"PA", "BUILD_FILE..tbCoRTSExam", "RTSExamID"},
        {"NE", "BUILD_FILE..tbCoNeuroExam", "NeuroExamID"},
    };
    QHash<QString, Rates> out;
    for (const auto &e : exams)
        readRates(conn,
                  QStringLiteral("SELECT '%1' AS Dept, %3 AS Code, %4 FROM %2")
                      .arg(QLatin1String(e.department), QLatin1String(e.table), QLatin1String(e.code),
                           rateColumns().join(u',')),
                  out);
    return out;
}

// The departments' services (other revenue), by department and code.
QHash<QString, Rates> serviceRates(db::DemoConnection &conn)
{
    QHash<QString, Rates> out;
    readRates(conn,
              QStringLiteral("SELECT OtherSectionID AS Dept, OtherRevenueID AS Code, %1 FROM BUILD_FILE..tbCoOtherRevenue")
                  .arg(rateColumns().join(u',')),
              out);
    return out;
}

// The item master's in- and out-patient prices, by item.
QHash<QString, std::pair<db::Decimal, db::Decimal>> itemPrices(db::DemoConnection &conn)
{
    QHash<QString, std::pair<db::Decimal, db::Decimal>> out;
    for (db::Recordset rs = conn.open(QStringLiteral("SELECT ItemID, SellingPriceIn, SellingPriceOut FROM INVENTORY..tbInvMaster"));
         !rs.eof(); rs.moveNext())
        out.insert(rs.text(0).trimmed(), {rs.number(1), rs.number(2)});
    return out;
}

// Each admission's rule, as Post Charges reads it for the patient.
QHash<QString, pricing::Rule> admissionRules(db::DemoConnection &conn)
{
    const bool hmo = switchOn(conn, QStringLiteral("EnableNWXHMORate"));
    const bool international = switchOn(conn, QStringLiteral("NWXAllowInternationalRate"));
    QHash<QString, pricing::Rule> out;
    for (db::Recordset rs = conn.open(QStringLiteral("SELECT IDNum, RoomID, 'I' AS Kind FROM PATIENT_DATA..tbPatient "
                                                     "UNION ALL SELECT IDNum, RoomID, 'O' FROM PATIENT_DATA..tbOutPatient"));
         !rs.eof(); rs.moveNext()) {
        const QString id = rs.text(QStringLiteral("IDNum"));
        out.insert(id.trimmed(), pricing::patientRule(conn, id, rs.text(QStringLiteral("Kind")),
                                                      rs.text(QStringLiteral("RoomID")), hmo, international));
    }
    return out;
}

} // namespace

void priceSeededCharges(db::DemoConnection &conn)
{
    const QHash<QString, Rates> exams = examRates(conn);
    const QHash<QString, Rates> services = serviceRates(conn);
    // A code that is both an exam and a service is charged as the service.
    QHash<QString, Rates> rates = exams;
    rates.insert(services);
    const QHash<QString, std::pair<db::Decimal, db::Decimal>> items = itemPrices(conn);
    const QHash<QString, pricing::Rule> rules = admissionRules(conn);
    // A stay's medicines and supplies, by the rule the windows price them by
    // under the file's switches.
    const bool roomClassRate = switchOn(conn, QStringLiteral("InventoryRoomClassRate"));
    const db::Recordset hospital = conn.open(QStringLiteral("SELECT ISNULL(isCompanyPrice, 0) FROM PATIENT_DATA..tbHospitalInfo"));
    const bool companyPrice = !hospital.eof() && hospital.boolean(0);
    QHash<QString, pricing::ItemRule> itemRules;
    const auto itemPriceOf = [&](const QString &id, const QString &department, const QString &code,
                                 const std::pair<db::Decimal, db::Decimal> &prices) {
        const QString key = id + u'|' + department;
        if (!itemRules.contains(key))
            itemRules.insert(key, pricing::itemRule(conn, id, department, roomClassRate, companyPrice));
        const pricing::ItemRule &rule = itemRules[key];
        return rule.itemPrice(rule.pricesOf(conn, code, prices.first, prices.second));
    };
    const bool icuRate = switchOn(conn, QStringLiteral("NWXUseICURatePostCharge"));
    QHash<QString, std::optional<db::Decimal>> icuRates;
    const auto icuRateOf = [&](const QString &department, const QString &code) -> std::optional<db::Decimal> {
        if (!icuRate)
            return std::nullopt;
        const QString key = department + u'|' + code;
        if (!icuRates.contains(key)) {
            const db::Recordset rs = conn.callProcedure(QStringLiteral("STATION..GetICURate"), {department, code});
            icuRates.insert(key, rs.recordCount() == 0 ? db::Decimal() : rs.number(QStringLiteral("ICURate")));
        }
        return icuRates.value(key);
    };

    // An oxygen reading is charged by its consumption: its lines carry the
    // pressure the reading used and the reading's charge.
    const QString oxygen = db::tsql::demoTableName(QStringLiteral("INVENTORY"), QStringLiteral("tbCSROxygen"));
    for (const auto &[database, table, slip] : {std::tuple{"STATION", "tbNurseLogBook", "ReferenceNum"},
                                                std::tuple{"BILLING", "tbBillDailyBill", "Refnum"}}) {
        const QString from = QStringLiteral("FROM \"%1\" O WHERE O.IDNum = T.IDNum AND O.RefNum = T.%2 AND O.ItemID = T.ItemID")
                                 .arg(oxygen, QLatin1String(slip));
        conn.runNative(QStringLiteral("UPDATE \"%1\" AS T SET Quantity = (SELECT MIN(O.Quantity) %2), "
                                      "Amount = (SELECT MIN(O.Amount) %2) WHERE T.Quantity > 0 AND EXISTS (SELECT 1 %2)")
                           .arg(db::tsql::demoTableName(QLatin1String(database), QLatin1String(table)), from));
    }

    // Each service and exam line: the quantity at the patient's price; on a
    // request, a medicine or supply too, as the request entries price it.
    const struct {
        const char *database, *table;
        bool items;
    } lines[] = {
        {"STATION", "tbNurseLogBook", false},
        {"STATION", "tbNurseCommunicationFile", true},
        {"BILLING", "tbBillDailyBill", false},
    };
    for (const auto &l : lines) {
        const QString native = db::tsql::demoTableName(QLatin1String(l.database), QLatin1String(l.table));
        const db::Recordset rs = conn.runNative(
            QStringLiteral("SELECT T.rowid, T.IDNum, T.RevenueID, T.ItemID, T.Quantity FROM \"%1\" T WHERE NOT EXISTS "
                           "(SELECT 1 FROM \"%2\" O WHERE O.IDNum = T.IDNum AND O.ItemID = T.ItemID)")
                .arg(native, db::tsql::demoTableName(QStringLiteral("INVENTORY"), QStringLiteral("tbCSROxygen"))));
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QString id = rs.at(r, 1).toString().trimmed();
            const QString department = rs.at(r, 2).toString().trimmed();
            const QString code = rs.at(r, 3).toString().trimmed();
            const auto rule = rules.constFind(id);
            if (rule == rules.constEnd())
                continue;
            std::optional<db::Decimal> unit;
            if (const auto rate = rates.constFind(department + u'|' + code); rate != rates.constEnd()) {
                const Rates &r8 = *rate;
                unit = rule->servicePrice([&r8](const QString &column) { return r8.value(column); },
                                          icuRateOf(department, code));
            } else if (const auto item = items.constFind(code); l.items && item != items.constEnd()) {
                unit = itemPriceOf(id, department, code, *item);
            }
            if (!unit)
                continue;
            const db::Decimal quantity = db::Recordset::valueToDecimal(rs.at(r, 4));
            conn.runNative(QStringLiteral("UPDATE \"%1\" SET Amount = ? WHERE rowid = ?").arg(native),
                           {(quantity * *unit).toDouble(), rs.at(r, 0)});
        }
    }

    // Billing's transactions of a stay besides its room: each medicine,
    // supply, exam and service one unit at the patient's price for it, as
    // Post Charges prices the line (an item by the stay's item rule).
    // Professional fees, discounts and payments are billing's own.
    {
        const db::Recordset rs = conn.open(QStringLiteral(
            "SELECT TransID, IdNum, RevenueID, ItemID FROM BILLING..tbBillPatientTransaction "
            "WHERE RevenueID <> 'RM' AND DrCr = 'C' AND LGRP = 'I'"));
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QString id = rs.at(r, 1).toString().trimmed();
            const auto rule = rules.constFind(id);
            if (rule == rules.constEnd())
                continue;
            const QString department = rs.at(r, 2).toString().trimmed();
            const QString code = rs.at(r, 3).toString().trimmed();
            std::optional<db::Decimal> unit;
            if (const auto item = items.constFind(code); item != items.constEnd()) {
                unit = itemPriceOf(id, department, code, *item);
            } else if (const auto rate = rates.constFind(department + u'|' + code); rate != rates.constEnd()) {
                const Rates &r8 = *rate;
                unit = rule->servicePrice([&r8](const QString &column) { return r8.value(column); },
                                          icuRateOf(department, code));
            }
            if (unit)
                conn.execute(QStringLiteral("UPDATE BILLING..tbBillPatientTransaction SET Amount = ? WHERE TransID = ?"),
                             {*unit, rs.at(r, 0).toLongLong()});
        }
    }

    // The assessments, as their windows price a service or exam line: the
    // cash and the clinical-department assessments at the patient's price,
    // as Post Charges prices it (the patient's class, H for an HMO member,
    // the international tenth), the clinical one by the exam's
    // intensive-care rate where it charges by it; the walk-in's at rate A.
    // Items and doctors keep the price they were assessed at.
    {
        const bool clinicalIcuRate = switchOn(conn, QStringLiteral("UseICURatesClinical"));
        pricing::Rule walkIn;
        walkIn.rateClass = QStringLiteral("A");
        const QString native = db::tsql::demoTableName(QStringLiteral("BILLING"), QStringLiteral("tbCashAssessment"));
        const db::Recordset rs = conn.runNative(
            QStringLiteral("SELECT A.rowid, A.IDNum, A.RevenueID, A.ItemID, A.Quantity FROM \"%1\" A").arg(native));
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QString id = rs.at(r, 1).toString().trimmed();
            const QString department = rs.at(r, 2).toString().trimmed();
            const QString code = rs.at(r, 3).toString().trimmed();
            const auto patient = rules.constFind(id);
            const bool known = patient != rules.constEnd();
            const pricing::Rule &rule = known ? *patient : walkIn;
            const auto service = services.constFind(department + u'|' + code);
            const auto exam = exams.constFind(department + u'|' + code);
            std::optional<db::Decimal> icu;
            const Rates *r8 = nullptr;
            if (service != services.constEnd()) {
                r8 = &*service;
            } else if (exam != exams.constEnd() && known) {
                r8 = &*exam;
                if (clinicalIcuRate) {
                    const db::Recordset icuRs =
                        conn.callProcedure(QStringLiteral("STATION..GetICURate"), {department, code});
                    icu = icuRs.recordCount() == 0 ? db::Decimal() : icuRs.number(QStringLiteral("ICURate"));
                }
            } else {
                continue;
            }
            const std::optional<db::Decimal> unit =
                rule.servicePrice([r8](const QString &column) { return r8->value(column); }, icu);
            if (!unit)
                continue;
            const db::Decimal quantity = db::Recordset::valueToDecimal(rs.at(r, 4));
            conn.runNative(QStringLiteral("UPDATE \"%1\" SET Amount = ? WHERE rowid = ?").arg(native),
                           {(quantity * *unit).toDouble(), rs.at(r, 0)});
        }
    }

    // Room and board: each day at the rate of the room the line names, as
    // the chart and the statement of account show it for a stay there: the
    // rate agreed at admission for the admission's own room when there is
    // one, else the room's rate in the catalogue.
    const db::Recordset roomDays = conn.open(QStringLiteral(
        "SELECT T.TransID, T.LocationID, R.RoomRate, CASE WHEN P.RoomID = T.LocationID THEN P.RoomRate END AS AgreedRate "
        "FROM BILLING..tbBillPatientTransaction T "
        "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = T.LocationID "
        "LEFT OUTER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = T.IdNum "
        "WHERE T.RevenueID = 'RM'"));
    for (int r = 0; r < roomDays.recordCount(); ++r) {
        const QVariant agreed = roomDays.at(r, 3);
        const db::Decimal rate = db::Recordset::valueToDecimal(agreed.isNull() ? roomDays.at(r, 2) : agreed);
        conn.execute(QStringLiteral("UPDATE BILLING..tbBillPatientTransaction SET Amount = ? WHERE TransID = ?"),
                     {rate, roomDays.at(r, 0).toLongLong()});
    }

    // A tank keeps the charge that opened it.
    const QString logBook = db::tsql::demoTableName(QStringLiteral("STATION"), QStringLiteral("tbNurseLogBook"));
    const QString opening = QStringLiteral("FROM \"%1\" L WHERE L.IDNum = T.IDNum AND L.ReferenceNum = T.RefNum "
                                           "AND L.ItemID = T.ItemID AND L.Quantity > 0")
                                .arg(logBook);
    conn.runNative(QStringLiteral("UPDATE \"%1\" AS T SET Quantity = (SELECT MIN(L.Quantity) %2), "
                                  "Amount = (SELECT MIN(L.Amount) %2) WHERE EXISTS (SELECT 1 %2)")
                       .arg(db::tsql::demoTableName(QStringLiteral("STATION"), QStringLiteral("tbOpenCloseTank")),
                            opening));

    // The request and laboratory reference series stand past every number
    // the seed gives out, so that the next request cannot take one of them.
    static const QRegularExpression numbered(QStringLiteral("^[A-Z]+-(\\d+)$"));
    const auto highest = [&](const QString &sql) {
        qint64 top = 0;
        for (db::Recordset rs = conn.open(sql); !rs.eof(); rs.moveNext()) {
            const auto m = numbered.match(rs.text(0).trimmed());
            if (m.hasMatch())
                top = std::max(top, m.captured(1).toLongLong());
        }
        return top;
    };
    const qint64 requests = highest(QStringLiteral("SELECT RequestNum FROM STATION..tbNurseCommunicationFile"));
    conn.execute(QStringLiteral("UPDATE STATION..tbNurseRequestCounter SET LastRequestNum = ? WHERE LastRequestNum < ?"),
                 {requests, requests});
    const qint64 references = highest(QStringLiteral("SELECT ReferenceNum FROM STATION..tbNurseCommunicationFile "
                                                     "WHERE ReferenceNum LIKE 'LR-%' UNION SELECT Refnum FROM "
                                                     "BILLING..tbBillDailyBill WHERE Refnum LIKE 'LR-%'"));
    conn.execute(QStringLiteral("UPDATE LABORATORY..tbLabReferenceCounter SET LastReferenceNum = ? "
                                "WHERE LastReferenceNum < ?"),
                 {references, references});
}

} // namespace hospitaldb
