/*
 * Checks that a request is passed to the handler registered for its kind, and that a kind without
 * a handler gives an empty recordset.
 */
#include "platform/components/ActivityRequest.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using components::ActivityRequest;

class ActivityRequestTest : public testsupport::DemoDbTest {
protected:
    // Kinds are registered on the class, not on an object, so they would otherwise outlast the
    // test.
    void TearDown() override
    {
        ActivityRequest::resetKinds();
        DemoDbTest::TearDown();
    }
};

TEST_F(ActivityRequestTest, DispatchesByKindAndAnswersNothingForAnUnknownKind)
{
    ActivityRequest::registerKind(QStringLiteral("1"), [](db::Connection &conn, const QString &admission) {
        return conn.open(QStringLiteral("SELECT ? AS IDNum"), {db::Param(admission)});
    });
    ActivityRequest component;
    component.InitConnection(conn());
    // The blanks around the kind are ignored: " 1 " reaches the handler for "1".
    db::Recordset rs = component.GetRequests(QStringLiteral("261116"), QStringLiteral(" 1 "));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("IDNum")), QStringLiteral("261116"));

    db::Recordset none = component.GetRequests(QStringLiteral("261116"), QStringLiteral("4"));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(ActivityRequest::hasKind(QStringLiteral("4")));
}
