#include "TwoDesktopsFixture.h"

namespace testsupport {
namespace {

// Entry for Administered Medicines runs the hospital's procedure that
// writes the stay's medicine lines before it lists them, and like any save
// it waits for another desktop's. For every stay the pharmacy issued
// medicines to, its lines deleted, the window opened while another
// desktop's save holds the stay waits for that save to end, with no box,
// then lists each pharmacy issue of the stay with what the medication sheet
// shows of it. A wait past the busy timeout is told once, writes nothing and
// lists the lines already written.
TEST_F(TwoDesktops, TheMedicinesWindowWritesTheStaysLinesOnceAnotherDesktopsSaveEnds)
{
    const QStringList stays = values(QStringLiteral("SELECT DISTINCT IDNum FROM INVENTORY..tbInvStockcard "
                                                    "WHERE RevenueID = 'PH' AND Quantity > 0 ORDER BY IDNum"));
    ASSERT_FALSE(stays.isEmpty());
    auto &mine = dynamic_cast<db::DemoConnection &>(wardDb());
    mine.setWaitNoticeAfter(0);
    const auto linesOf = [&](const QString &id) {
        return number(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePatientMedicines WHERE IDNum = ?"), {id})
            .toInteger();
    };
    const auto deleteLines = [&](const QString &id) {
        db::Transaction tx(wardDb(), db::Hold::admission(id));
        wardDb().execute(QStringLiteral("DELETE FROM STATION..tbNursePatientMedicines WHERE IDNum = ?"), {id});
        tx.commit();
    };
    const auto open = [](const QString &id) {
        return std::make_unique<supplies::frmAdministeredMeds>(id, QStringLiteral("12/07/2026 01:00:00 PM"));
    };
    const auto listOf = [](supplies::frmAdministeredMeds &w) { return w.findChild<ui::FlexGrid *>(QStringLiteral("mshFlexList")); };
    for (const QString &id : stays) {
        SCOPED_TRACE(id.toStdString());
        deleteLines(id);
        ASSERT_EQ(linesOf(id), 0);
        boxes.clear();
        auto theirs = std::make_unique<db::Transaction>(*m_other, db::Hold::admission(id));
        bool waited = false;
        QStringList boxesDuringWait;
        mine.setWaitObserver([&](bool waiting) {
            if (!waiting || waited)
                return;
            waited = true;
            boxesDuringWait = boxes.texts();
            theirs.reset();
        });
        const auto w = open(id);
        mine.setWaitObserver(nullptr);
        EXPECT_TRUE(waited);
        EXPECT_TRUE(boxesDuringWait.isEmpty());
        EXPECT_EQ(boxes.count(), 0) << boxes.texts().join(QLatin1Char('|')).toStdString();

        const QStringList expected = values(QStringLiteral("SELECT CAST(SequenceNumber AS varchar(20)) FROM "
                                                           "INVENTORY..tbInvStockcard WHERE IDNum = ? AND RevenueID = 'PH' "
                                                           "AND Quantity > 0 ORDER BY SequenceNumber"),
                                            {id});
        EXPECT_EQ(linesOf(id), expected.size());
        // What the medication sheet shows of each issue.
        std::map<QString, QString> sheet;
        const db::Recordset had = charges::medicinesHad(wardDb(), id);
        for (int r = 0; r < had.recordCount(); ++r)
            sheet[db::Recordset::valueToText(had.at(r, 1)).trimmed() + QLatin1Char('|')
                  + db::Recordset::valueToText(had.at(r, 2)).trimmed()] = db::Recordset::valueToText(had.at(r, 6));
        const auto *list = listOf(*w);
        ASSERT_TRUE(list->isEnabled());
        QStringList listed;
        for (int r = 1; r < list->rows(); ++r) {
            listed << list->textMatrix(r, 10).trimmed();
            const QString key = list->textMatrix(r, 11).trimmed() + QLatin1Char('|') + list->textMatrix(r, 1).trimmed();
            const auto onSheet = sheet.find(key);
            if (onSheet != sheet.end())
                EXPECT_EQ(list->textMatrix(r, 4).trimmed(), onSheet->second) << key.toStdString();
        }
        EXPECT_EQ(listed, expected);
    }

    SCOPED_TRACE("the other desktop keeps the stay past the busy timeout");
    // A stay whose newest issue has no line yet: the window says once that
    // the list may be incomplete (the nurse saved nothing), lists the lines
    // already written and writes none.
    QString id;
    QStringList written;
    for (const QString &stay : stays) {
        written = values(QStringLiteral("SELECT CAST(SequenceNumber AS varchar(20)) FROM STATION..tbNursePatientMedicines "
                                        "WHERE IDNum = ? ORDER BY SequenceNumber"),
                         {stay});
        if (written.size() >= 2) {
            id = stay;
            break;
        }
    }
    ASSERT_FALSE(id.isEmpty());
    {
        db::Transaction tx(wardDb(), db::Hold::admission(id));
        wardDb().execute(QStringLiteral("DELETE FROM STATION..tbNursePatientMedicines WHERE IDNum = ? AND SequenceNumber = ?"),
                         {id, written.takeLast().toLongLong()});
        tx.commit();
    }
    boxes.clear();
    db::Transaction held(*m_other, db::Hold::admission(id));
    mine.setBusyTimeout(1);
    const auto w = open(id);
    mine.setBusyTimeout(30000);
    held.rollback();
    EXPECT_EQ(boxes.texts(), QStringList{supplies::linesNotBroughtUpToDateText()});
    EXPECT_FALSE(boxes.texts().join(QLatin1Char('|')).contains(QLatin1String("Nothing was saved")));
    EXPECT_EQ(linesOf(id), written.size());
    const auto *list = listOf(*w);
    EXPECT_TRUE(list->isEnabled());
    QStringList listed;
    for (int r = 1; r < list->rows(); ++r)
        listed << list->textMatrix(r, 10).trimmed();
    EXPECT_EQ(listed, written);
    EXPECT_FALSE(wardDb().inTransaction());
}

} // namespace
} // namespace testsupport
