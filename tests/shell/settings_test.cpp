#include "ShellFixture.h"

#include "shell/clsParameters.h"

using testsupport::ShellTest;

namespace {

db::Connection &conn()
{
    return gSession->sqlConnection();
}

void setSwitches(const QList<QPair<QString, QString>> &rows, const QString &status = QStringLiteral("1"))
{
    conn().execute(QStringLiteral("DELETE STATION..tbNurseSetup"));
    for (const auto &r : rows)
        conn().execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES (?, ?, ?)"),
                       {r.first, r.second, status});
}

} // namespace

TEST_F(ShellTest, SeededSettingsAreReadIntoTheGlobals)
{
    EXPECT_EQ(gHospitalName, "Nexwald General Hospital");
    EXPECT_EQ(gClientName, "NWG");
    EXPECT_TRUE(gIsShowAmount);
    EXPECT_TRUE(gAllowZeroOnHand);
    EXPECT_EQ(gCashStatRate, db::Decimal(30));
    EXPECT_EQ(gCutoffClearanceTime.time(), QTime(17, 0));
    EXPECT_TRUE(gIsAllowBillingCheckListEntry);  // an int column: non-zero is on
    EXPECT_TRUE(gDOrderCaseRate);
    EXPECT_EQ(gNWXAutoRemarks, "STAT - PER ATTENDING");
    EXPECT_EQ(gAssessmentMaxItems, 20);
    EXPECT_TRUE(gPHICOneDay);
    EXPECT_EQ(gParameters.PortableAmount(), 250);
    EXPECT_EQ(gParameters.TestServer(), "DBTEST01");
    // The inactive row and the row whose key differs in letter case are ignored.
    EXPECT_FALSE(gParameters.ShowFluidIO());
    EXPECT_EQ(gParameters.BirCSlipFormat(), "False");
}

TEST_F(ShellTest, SettingColumnsConvertOrKeepTheirValue)
{
    struct Case {
        const char *column;
        QVariant value;
        bool expected;
    } flags[] = {
        {"IsShowAmount", QVariant(qlonglong(0)), false},
        {"IsShowAmount", QVariant(qlonglong(5)), true},
        {"IsShowAmount", QVariant(QStringLiteral("True")), true},
        {"IsShowAmount", QVariant(QStringLiteral("false")), false},
        // Null or unconvertible: a cleared flag ends False.
        {"IsShowAmount", QVariant(), false},
        {"IsShowAmount", QVariant(QStringLiteral("maybe")), false},
        // Bygeneric is not cleared: an unreadable value keeps the previous one.
        {"Bygeneric", QVariant(qlonglong(1)), true},
    };
    for (const auto &c : flags) {
        conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Bygeneric = 0"));
        LoadSettingsFrom(conn());
        conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET %1 = ?").arg(QLatin1String(c.column)),
                       {c.value.isValid() ? (c.value.typeId() == QMetaType::QString ? db::Param(c.value.toString())
                                                                                      : db::Param(c.value.toLongLong()))
                                          : db::Param(db::Null)});
        LoadSettingsFrom(conn());
        const bool actual = QLatin1String(c.column) == QLatin1String("Bygeneric") ? gIsByGeneric : gIsShowAmount;
        EXPECT_EQ(actual, c.expected) << c.column << " = " << c.value.toString().toStdString();
    }

    // A Null name on a later load keeps the name of the earlier one; the
    // oxygen type is an integer: 2 is kept as 2 (only 1 selects anything).
    conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = NULL, PSIOxygenComputationType = 2"));
    LoadSettingsFrom(conn());
    EXPECT_EQ(gHospitalName, "Nexwald General Hospital");
    EXPECT_EQ(gPSIOxygenComputationType, 2);

    // An empty hospital row clears the flags and keeps texts and the rate.
    conn().execute(QStringLiteral("DELETE PATIENT_DATA..tbHospitalInfo"));
    LoadSettingsFrom(conn());
    EXPECT_FALSE(gIsShowAmount);
    EXPECT_EQ(gPSIOxygenComputationType, 0);
    EXPECT_EQ(gHospitalName, "Nexwald General Hospital");
    EXPECT_EQ(gCashStatRate, db::Decimal(30));
}

TEST_F(ShellTest, SwitchesFollowTheirReadingRules)
{
    struct Case {
        QList<QPair<QString, QString>> rows;
        bool showNewPatients;
        qint32 portableAmount;
        QString liveServer;
    } cases[] = {
        {{{"NWXShowNewPatients", "1"}}, true, 100, ""},
        {{{"nwxshownewpatients", "1"}}, false, 100, ""},
        {{{"NWXShowNewPatients", " 1"}}, false, 100, ""},
        {{{"NWXShowNewPatients", "True"}}, false, 100, ""},
        {{{"NWXShowNewPatients", "0"}, {"NWXShowNewPatients", "1"}}, true, 100, ""},
        {{{"NWXShowNewPatients", "1"}, {"NWXShowNewPatients", "0"}}, true, 100, ""},
        {{{"RadioPortableAmount", ""}}, false, 100, ""},
        {{{"RadioPortableAmount", "250"}}, false, 250, ""},
        {{{"LiveServerIP", "A"}, {"LiveServerIP", "B"}}, false, 100, "B"},
        {{{"LiveServerIP", "A"}, {"LiveServerIP", ""}}, false, 100, "A"},
        // A portable amount that is no number ends the load at that row.
        {{{"NWXShowNewPatients", "1"}, {"RadioPortableAmount", "abc"}, {"LiveServerIP", "C"}}, true, 100, ""},
    };
    for (const auto &c : cases) {
        setSwitches(c.rows);
        LoadSettingsFrom(conn());
        EXPECT_EQ(gParameters.ShowNewPatients(), c.showNewPatients) << c.rows.first().first.toStdString();
        EXPECT_EQ(gParameters.PortableAmount(), c.portableAmount);
        EXPECT_EQ(gParameters.LiveServer(), c.liveServer);
    }
    setSwitches({{"NWXShowNewPatients", "1"}}, QStringLiteral("0"));
    LoadSettingsFrom(conn());
    EXPECT_FALSE(gParameters.ShowNewPatients());
}

// Whole or nothing: a load that cannot read the ward's settings table, the
// switches or both (as a lost connection would leave them) keeps every
// setting and switch of the previous load in force, and says so once.
TEST_F(ShellTest, AFailedLoadKeepsTheSettingsInForceAndSaysSo)
{
    const struct {
        const char *what;
        QStringList missing;
    } cases[] = {
        {"the ward's table", {"STATION__tbNursing_Settings"}},
        {"the switches", {"STATION__tbNurseSetup"}},
        {"the ward's table and the switches", {"STATION__tbNursing_Settings", "STATION__tbNurseSetup"}},
    };
    auto &demo = dynamic_cast<db::DemoConnection &>(gSession->sqlConnection());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadSettings());
        ASSERT_TRUE(gIsShowAmount);
        ASSERT_TRUE(gDOrderCaseRate);
        ASSERT_EQ(gAssessmentMaxItems, 20);
        ASSERT_TRUE(gParameters.ShowNewPatients());
        ASSERT_EQ(gParameters.PortableAmount(), 250);
        // Rows that a complete load would take in, to show that none was.
        conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 0"));
        for (const QString &table : c.missing)
            demo.runNativeScript(QStringLiteral("ALTER TABLE %1 RENAME TO %1_gone").arg(table));
        boxes.clear();
        EXPECT_FALSE(LoadSettings());
        EXPECT_TRUE(gIsShowAmount);
        EXPECT_TRUE(gDOrderCaseRate);
        EXPECT_EQ(gAssessmentMaxItems, 20);
        EXPECT_TRUE(gParameters.ShowNewPatients());
        EXPECT_EQ(gParameters.PortableAmount(), 250);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.endsWith(QStringLiteral("\n\nPlease notify your IT department.")));
        for (const QString &table : c.missing)
            demo.runNativeScript(QStringLiteral("ALTER TABLE %1_gone RENAME TO %1").arg(table));
        conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 1"));
    }
}
