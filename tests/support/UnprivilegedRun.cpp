#include "tests/support/UnprivilegedRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

const char kUser[] = "nobody";

void skipHere()
{
    GTEST_SKIP() << "run as root, and there is no user \"" << kUser << "\" to run it as";
}

std::string currentTestFilter()
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
}

// The sanitizers' suppression files may lie where the other user cannot read them (a
// checkout in root's home), which would stop the child before the test. The child is given
// two environments: as this one (TMPDIR aside), and without the suppression files and
// leak checks, for when it cannot read one of those files.
struct ChildEnvironment
{
    std::vector<std::string> full;
    std::vector<std::string> unsuppressed;
    std::vector<std::string> suppressionFiles;
};

std::string suppressionFile(const std::string &options)
{
    const std::string key = "suppressions=";
    const std::size_t at = options.find(key);
    if (at == std::string::npos)
        return {};
    const std::size_t end = options.find(':', at);
    return options.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

ChildEnvironment childEnvironment()
{
    ChildEnvironment result;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        const std::string name = text.substr(0, equals);
        if (name == "TMPDIR")
            continue;
        result.full.push_back(text);
        const std::string file = suppressionFile(text.substr(equals + 1));
        if (name.size() > 8 && name.compare(name.size() - 8, 8, "_OPTIONS") == 0 && !file.empty()) {
            result.suppressionFiles.push_back(file);
            continue;
        }
        if (name != "ASAN_OPTIONS")
            result.unsuppressed.push_back(text);
    }
    const char *asan = std::getenv("ASAN_OPTIONS");
    result.unsuppressed.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
    for (std::vector<std::string> *environment : {&result.full, &result.unsuppressed})
        environment->push_back("TMPDIR=/tmp");
    return result;
}

std::vector<char *> pointers(std::vector<std::string> &texts)
{
    std::vector<char *> result;
    for (std::string &text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Runs this test program, opened before the privileges go, so that a build folder the
// other user cannot reach still runs; returns the child's wait status.
int runAs(const passwd &user)
{
    const int program = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (program < 0)
        return -1;
    std::vector<std::string> arguments{"unprivileged-test", currentTestFilter()};
    ChildEnvironment environment = childEnvironment();
    std::vector<char *> argv = pointers(arguments);
    std::vector<char *> full = pointers(environment.full);
    std::vector<char *> unsuppressed = pointers(environment.unsuppressed);
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe after fork in a process with threads, until exec.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0
            || ::chdir("/") != 0)
            ::_exit(126);
        char **envp = full.data();
        for (const std::string &file : environment.suppressionFiles) {
            if (::access(file.c_str(), R_OK) != 0)
                envp = unsuppressed.data();
        }
        ::fexecve(program, argv.data(), envp);
        ::_exit(127);
    }
    ::close(program);
    int status = -1;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

} // namespace

bool UnprivilegedRun::elsewhere()
{
    if (::geteuid() != 0)
        return false;
    const passwd *found = ::getpwnam(kUser);
    if (!found || found->pw_uid == 0) {
        skipHere();
        return true;
    }
    const passwd user = *found;
    const int status = runAs(user);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the test failed when run as " << kUser << " (wait status " << status << ")";
    return true;
}
