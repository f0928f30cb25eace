#include "platform/db/Decimal.h"
#include <gtest/gtest.h>
TEST(Decimal, Placeholder) { EXPECT_EQ(db::Decimal(1).toPlainString(), "1"); }
