// A ward's demo file made before a visit kept on the ward was discharged
// into its own record lacks the visit's columns for it; at its next opening
// it gets them, with its rows kept.
#include "builder/HospitalDb.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DemoDbTest;

class OlderDemoFile : public DemoDbTest {
protected:
    // The visits' record and history as they were made before: without the
    // discharge's places (and, older still, without LateCharges), in a file
    // made before files kept the mark of their schema.
    void makeOlder()
    {
        conn().runNativeScript(
            QStringLiteral(R"(DROP TRIGGER IF EXISTS "PATIENT_DATA__tbOutPatient__empty_num_ins";
DROP TRIGGER IF EXISTS "PATIENT_DATA__tbOutPatient__empty_num_upd";
ALTER TABLE "PATIENT_DATA__tbOutPatient" RENAME TO "older_visits";
ALTER TABLE "PATIENT_DATA__tbOutpatientHistory" RENAME TO "older_histories";
)")
            + hospitaldb::schemaToSqlite(QStringLiteral(
                "CREATE TABLE PATIENT_DATA..tbOutPatient (IDNum varchar(20) NOT NULL PRIMARY KEY, HospNum varchar(20), "
                "AccountNum varchar(20), AdmDate datetime, DcrDate datetime, BillingDate datetime, Age varchar(20), "
                "RoomID varchar(20), StationID varchar(10), Doctor1 varchar(20), Doctor2 varchar(20), "
                "Doctor3 varchar(20), PackageID varchar(10), IsReceivableUpdate int DEFAULT 1);"
                "CREATE TABLE PATIENT_DATA..tbOutpatientHistory (IDNum varchar(20) NOT NULL PRIMARY KEY, "
                "ChiefComplaint varchar(1000), Diagnosis1 varchar(250), AdmittingImpression varchar(1000), "
                "Height varchar(10), Weight varchar(10), FinalDiagnosis varchar(1000), Procedures varchar(1000), "
                "Precautions varchar(2000));"))
            + QStringLiteral(R"(
INSERT INTO "PATIENT_DATA__tbOutPatient" SELECT IDNum, HospNum, AccountNum, AdmDate, DcrDate, BillingDate, Age, RoomID,
    StationID, Doctor1, Doctor2, Doctor3, PackageID, IsReceivableUpdate FROM "older_visits";
INSERT INTO "PATIENT_DATA__tbOutpatientHistory" SELECT IDNum, ChiefComplaint, Diagnosis1, AdmittingImpression, Height,
    Weight, FinalDiagnosis, Procedures, Precautions FROM "older_histories";
DROP TABLE "older_visits";
DROP TABLE "older_histories";
PRAGMA user_version = 0;
)"));
    }
    static qint64 schemaVersion(db::DemoConnection &c)
    {
        return c.runNative(QStringLiteral("PRAGMA schema_version")).at(0, 0).toLongLong();
    }
};

} // namespace

TEST_F(OlderDemoFile, GetsTheVisitsDischargeColumnsAtItsNextOpeningWithItsRowsKept)
{
    const int visits = int(conn().open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbOutPatient")).integer(0));
    makeOlder();
    ASSERT_THROW(conn().open(QStringLiteral("SELECT ResultID FROM PATIENT_DATA..tbOutPatient")), db::DbError);

    auto opened = hospitaldb::openDemoDatabase(database().path(), clock());
    db::Connection &c = *opened;
    EXPECT_EQ(c.open(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbOutPatient")).integer(0), visits);
    EXPECT_EQ(c.open(QStringLiteral("SELECT H.Diagnosis1 FROM PATIENT_DATA..tbOutpatientHistory H WHERE H.IDNum = '45002B'"))
                  .text(0),
              "FEVER, UNSPECIFIED");
    // The places a visit's discharge writes, with the server's limits.
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET DcrDate = GETDATE(), ResultID = '4', "
                             "DispositionID = '4', DischargedBy = 'CNURSE', ReasonReferredTo = 'For dialysis', "
                             "ReferredTo = 'NEXWALD HEART INSTITUTE', HospID = 'H005', LateCharges = '' "
                             "WHERE IDNum = '45002B'"));
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutpatientHistory SET HAMAReason = 'Financial reasons' "
                             "WHERE IDNum = '45002B'"));
    EXPECT_EQ(c.open(QStringLiteral("SELECT P.ResultID + '|' + P.DispositionID + '|' + P.DischargedBy + '|' + "
                                    "P.ReasonReferredTo + '|' + P.ReferredTo + '|' + P.HospID + '|' + H.HAMAReason + '|' + "
                                    "CAST(P.LateCharges AS varchar(10)) FROM PATIENT_DATA..tbOutPatient P "
                                    "INNER JOIN PATIENT_DATA..tbOutpatientHistory H ON H.IDNum = P.IDNum "
                                    "WHERE P.IDNum = '45002B'"))
                  .text(0),
              "4|4|CNURSE|For dialysis|NEXWALD HEART INSTITUTE|H005|Financial reasons|0");
    EXPECT_THROW(c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET ResultID = '104' WHERE IDNum = '45002B'")),
                 db::DbError);
    // The indexes of the table made again, the one on the ward's unbilled
    // visits with them.
    EXPECT_EQ(opened->runNative(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                               "name = 'PATIENT_DATA__tbOutPatient__ix_station_billing'"))
                  .at(0, 0)
                  .toInt(),
              1);

    // Opened again, up to date: nothing of its schema changes.
    const qint64 version = schemaVersion(*opened);
    opened.reset();
    auto again = hospitaldb::openDemoDatabase(database().path(), clock());
    EXPECT_EQ(schemaVersion(*again), version);
}
