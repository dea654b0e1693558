#include "common/instance_guard.h"

#include <gtest/gtest.h>

TEST(SingleInstanceName, IsProductDashUser)
{
    EXPECT_EQ(SingleInstanceName("alice"), "Merrow Quillmark Server-alice");
    EXPECT_EQ(SingleInstanceName(""), "Merrow Quillmark Server-");
}
