#include "common/instance_guard.h"

#include <gtest/gtest.h>

// Restates the name on purpose: other helpers (and their installers) compute
// the guard's name alike, so it is pinned here letter for letter.
TEST(SingleInstanceName, IsProductDashUser)
{
    EXPECT_EQ(SingleInstanceName("alice"), "Merrow Quillmark Server-alice");
    EXPECT_EQ(SingleInstanceName(""), "Merrow Quillmark Server-");
}
