#include <gtest/gtest.h>

#include "builder/HospitalDb.h"
#include "platform/db/ParameterLengths.h"
#include "platform/db/ProcedureCatalog.h"

#include <stdexcept>

// The program's table of the lengths its boxes keep to is the hospital's
// declarations: every row is the length the demo database's procedure
// declares for that parameter, a text type with a length.
TEST(ParameterLengths, EveryRowIsTheDeclaredLengthOfItsProcedure)
{
    const auto catalog = hospitaldb::catalog();
    ASSERT_FALSE(db::parameterLengths().isEmpty());
    for (const db::ParameterLength &row : db::parameterLengths()) {
        SCOPED_TRACE((row.procedure + QStringLiteral(" @") + row.parameter).toStdString());
        const db::EmulatedProcedure *proc = catalog->find(row.procedure);
        ASSERT_NE(proc, nullptr);
        const db::ProcedureParameter *declared = nullptr;
        for (const db::ProcedureParameter &p : proc->parameters)
            if (p.name.compare(row.parameter, Qt::CaseInsensitive) == 0)
                declared = &p;
        ASSERT_NE(declared, nullptr);
        EXPECT_TRUE(declared->type.contains(QLatin1String("char"))) << declared->type.toStdString();
        EXPECT_GT(declared->maxLength, 0);
        EXPECT_EQ(row.length, declared->maxLength);
        EXPECT_EQ(db::parameterLength(row.procedure, row.parameter), declared->maxLength);
    }
}

TEST(ParameterLengths, AskedByAnySpellingOfTheNameAndNeverGuessed)
{
    EXPECT_EQ(db::parameterLength(u"Station..sp_get_recievable_nwxpatient", u"lastname"), 50);
    EXPECT_EQ(db::parameterLength(u"STATION.dbo.sp_Get_Recievable_NWXPatient", u"IDNum"), 20);
    EXPECT_THROW(db::parameterLength(u"STATION..sp_Get_Recievable_NWXPatient", u"Nothing"), std::logic_error);
    EXPECT_THROW(db::parameterLength(u"STATION..sp_NotThere", u"LastName"), std::logic_error);

    // Characters as the column counts them: one outside the basic plane is one.
    const QString fifty = QString(49, QLatin1Char('A')) + QString::fromUcs4(U"\U0002070E");
    EXPECT_TRUE(db::fitsParameter(fifty, u"STATION..sp_Get_Recievable_NWXPatient", u"LastName"));
    EXPECT_FALSE(db::fitsParameter(fifty + QLatin1Char('A'), u"STATION..sp_Get_Recievable_NWXPatient", u"LastName"));
}
