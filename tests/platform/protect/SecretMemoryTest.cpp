#include "platform/protect/SecretMemory.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/prctl.h>
#include <thread>

namespace {

bool dumpable()
{
    return ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1;
}

} // namespace

// Shields overlap across scopes and threads: the process stays out of core dumps until the
// last one is gone, then is dumpable again.
TEST(SecretMemoryTest, ACoreIsRefusedWhileAnyShieldIsUp)
{
    ASSERT_TRUE(dumpable());
    std::optional<SecretMemory::Guard> outer;
    outer.emplace(std::initializer_list<QString *>{});
    EXPECT_FALSE(dumpable());
    std::optional<SecretMemory::DumpShield> inner;
    std::thread([&] { inner.emplace(); }).join();
    outer.reset();
    EXPECT_FALSE(dumpable()) << "a shield raised in another thread is still up";
    std::thread([&] { inner.reset(); }).join();
    EXPECT_TRUE(dumpable());
}
