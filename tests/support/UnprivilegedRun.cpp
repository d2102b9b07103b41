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

// What the child may be given: the sanitizers' suppression files may lie where the other
// user cannot read them (a checkout in root's home), which would stop the child before the
// test, and the usual temporary folder may be closed to that user. So the child gets one
// environment per temporary folder to try, each as this one or without the suppression
// files and leak checks, and picks once it runs as the other user.
const char *const kTemporaryFolders[] = {"/tmp", "/var/tmp", "/dev/shm"};

struct ChildEnvironment
{
    std::vector<std::vector<std::string>> full;         // one per temporary folder
    std::vector<std::vector<std::string>> unsuppressed; // the same without suppressions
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
    std::vector<std::string> full;
    std::vector<std::string> unsuppressed;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        const std::string name = text.substr(0, equals);
        if (name == "TMPDIR")
            continue;
        full.push_back(text);
        const std::string file = suppressionFile(text.substr(equals + 1));
        if (name.size() > 8 && name.compare(name.size() - 8, 8, "_OPTIONS") == 0 && !file.empty()) {
            result.suppressionFiles.push_back(file);
            continue;
        }
        if (name != "ASAN_OPTIONS")
            unsuppressed.push_back(text);
    }
    const char *asan = std::getenv("ASAN_OPTIONS");
    unsuppressed.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0");
    for (const char *folder : kTemporaryFolders) {
        result.full.push_back(full);
        result.full.back().push_back(std::string("TMPDIR=") + folder);
        result.unsuppressed.push_back(unsuppressed);
        result.unsuppressed.back().push_back(std::string("TMPDIR=") + folder);
    }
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

// The exit status of a child that found no temporary folder it may write.
constexpr int kNoFolder = 125;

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
    std::vector<std::vector<char *>> full;
    std::vector<std::vector<char *>> unsuppressed;
    for (std::size_t i = 0; i < environment.full.size(); ++i) {
        full.push_back(pointers(environment.full[i]));
        unsuppressed.push_back(pointers(environment.unsuppressed[i]));
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls that are safe after fork in a process with threads, until exec.
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0
            || ::chdir("/") != 0)
            ::_exit(126);
        bool suppressionsReadable = true;
        for (const std::string &file : environment.suppressionFiles)
            suppressionsReadable = suppressionsReadable && ::access(file.c_str(), R_OK) == 0;
        for (std::size_t i = 0; i < full.size(); ++i) {
            if (::access(kTemporaryFolders[i], W_OK | X_OK) == 0)
                ::fexecve(program, argv.data(), suppressionsReadable ? full[i].data() : unsuppressed[i].data());
        }
        ::_exit(kNoFolder);
    }
    ::close(program);
    int status = -1;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

void skipWithoutFolder()
{
    GTEST_SKIP() << "there is no temporary folder the user \"" << kUser << "\" may write";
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
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoFolder) {
        skipWithoutFolder();
        return true;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the test failed when run as " << kUser << " (wait status " << status << ")";
    return true;
}
