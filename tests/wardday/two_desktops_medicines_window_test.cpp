#include "TwoDesktopsFixture.h"

namespace testsupport {
namespace {

// Entry for Administered Medicines opens for every stay the pharmacy issued
// medicines to while another desktop holds the file, as seeded (the
// medicine lines not written yet) and once every line is written: no box,
// the list holds each pharmacy issue of the stay with what the medication
// sheet shows of it, and nothing is written.
TEST_F(TwoDesktops, TheMedicinesWindowOpensForEveryStayWhileAnotherDesktopHoldsTheFile)
{
    const QStringList stays = values(QStringLiteral("SELECT DISTINCT IDNum FROM INVENTORY..tbInvStockcard "
                                                    "WHERE RevenueID = 'PH' AND Quantity > 0 ORDER BY IDNum"));
    ASSERT_FALSE(stays.isEmpty());
    auto &mine = dynamic_cast<db::DemoConnection &>(wardDb());
    const auto lineCount = [&] {
        return number(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePatientMedicines"), {}).toInteger();
    };
    for (const bool written : {false, true}) {
        SCOPED_TRACE(written ? "every medicine line written" : "as seeded");
        if (written)
            for (const QString &id : stays) {
                db::Transaction tx(wardDb(), db::Hold::admission(id));
                charges::fillMedicineLines(wardDb(), id);
                tx.commit();
            }
        const auto lines = lineCount();
        // What each stay's list must hold: its pharmacy issues, and what the
        // medication sheet shows of each.
        std::map<QString, std::map<QString, QString>> sheetOf;
        for (const QString &id : stays) {
            const db::Recordset sheet = charges::medicinesHad(wardDb(), id);
            for (int r = 0; r < sheet.recordCount(); ++r)
                sheetOf[id][db::Recordset::valueToText(sheet.at(r, 1)).trimmed() + QLatin1Char('|') + db::Recordset::valueToText(sheet.at(r, 2)).trimmed()] =
                    db::Recordset::valueToText(sheet.at(r, 6));
        }
        db::Transaction held(*m_other, db::Hold::admission(stays.first()));
        mine.setBusyTimeout(0);
        for (const QString &id : stays) {
            SCOPED_TRACE(id.toStdString());
            QStringList expected = values(QStringLiteral("SELECT CAST(SequenceNumber AS varchar(20)) FROM "
                                                         "INVENTORY..tbInvStockcard WHERE IDNum = ? AND RevenueID = 'PH' "
                                                         "AND Quantity > 0 ORDER BY SequenceNumber"),
                                          {id});
            supplies::frmAdministeredMeds w(id, QStringLiteral("12/07/2026 01:00:00 PM"));
            EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();
            const auto *list = w.findChild<ui::FlexGrid *>(QStringLiteral("mshFlexList"));
            ASSERT_TRUE(list->isEnabled());
            QStringList listed;
            for (int r = 1; r < list->rows(); ++r) {
                listed << list->textMatrix(r, 10).trimmed();
                const QString key = list->textMatrix(r, 11).trimmed() + QLatin1Char('|') + list->textMatrix(r, 1).trimmed();
                const auto onSheet = sheetOf[id].find(key);
                if (onSheet != sheetOf[id].end())
                    EXPECT_EQ(list->textMatrix(r, 4).trimmed(), onSheet->second) << key.toStdString();
            }
            EXPECT_EQ(listed, expected);
        }
        mine.setBusyTimeout(30000);
        held.rollback();
        EXPECT_EQ(lineCount(), lines) << "opening the window wrote medicine lines";
    }
}

} // namespace
} // namespace testsupport
