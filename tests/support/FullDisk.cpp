/*
 * Runs a test's write step where the disk refuses further bytes, and reports the error text and
 * the files left behind. The work happens in a forked child, because the file size limit, the
 * ignored signal and the mount namespace would otherwise stay with the test program. The child
 * prepares the folder, then limits or fills it, writes, and sends the outcome through a pipe; a
 * special exit code says that no tmpfs could be mounted. kinds() finds out by a trial run what
 * works here, and run() expects one of the kinds it returns.
 */
#include "tests/support/FullDisk.h"

#include "tests/support/TestEnvironment.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kCannotMount = 77;
// In bytes, for each file: a write of 20 bytes to an empty file stores 16, and the next one fails.
constexpr rlim_t kFileSizeLimit = 16;
const char kTmpfsOptions[] = "size=64k,mode=0755";
const QString kFiller = QStringLiteral(".filler");

bool mountTinyTmpfs(const QString &folder)
{
    // The order matters: the child first gets its own mount namespace, then cuts it off from the
    // parent's, so that the tmpfs is not passed on to the rest of the system. It goes away with
    // the child.
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
           && ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, kTmpfsOptions) == 0;
}

// Writes the filler until the file system has no byte left.
void fill(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder + QLatin1Char('/') + kFiller).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const QByteArray page(4096, 'f');
    while (fd >= 0 && ::write(fd, page.constData(), page.size()) > 0) {
    }
    // A whole page no longer fits, so single bytes use up what is left.
    while (fd >= 0 && ::write(fd, "f", 1) > 0) {
    }
    if (fd >= 0)
        ::close(fd);
}

QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString name = dir.relativeFilePath(entries.next());
        QFile file(entries.filePath());
        if (name != kFiller && file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Leaves through _exit, so that exit handlers and buffered output copied from the test program do
// not run a second time in the child.
[[noreturn]] void runChild(FullDisk::Kind kind, const QString &folder, int out,
                           const std::function<void(const QString &)> &prepare,
                           const std::function<QString(const QString &)> &write)
{
    if (kind == FullDisk::Kind::TinyTmpfs && !mountTinyTmpfs(folder))
        ::_exit(kCannotMount);
    // After the mount, which would hide files made earlier, and before the limit or the filler,
    // which would keep them from being written in full.
    prepare(folder);
    if (kind == FullDisk::Kind::FileSizeLimit)
        FullDisk::limitFileSize(kFileSizeLimit);
    else
        fill(folder);
    FullDisk::Outcome outcome;
    outcome.error = write(folder);
    // Read here because the parent cannot see into the child's tmpfs.
    outcome.files = filesIn(folder);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << outcome.error << outcome.files;
    ::_exit(writeAll(out, bytes) ? 0 : 1);
}

QByteArray readToEnd(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return bytes;
        bytes.append(buffer, n);
    }
}

// The outcome, or nothing when the tmpfs cannot be mounted.
std::optional<FullDisk::Outcome> tryRun(FullDisk::Kind kind, const std::function<void(const QString &)> &prepare,
                                        const std::function<QString(const QString &)> &write)
{
    const QString folder = TestEnvironment::makeTempDir(QStringLiteral("full"));
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe to the child";
        return FullDisk::Outcome();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        runChild(kind, folder, pipe[1], prepare, write);
    }
    ::close(pipe[1]);
    // Reads before waiting: a child with more to send than the pipe holds would block and never
    // exit. The end of the data comes only because the parent has closed its own writing end.
    const QByteArray bytes = child > 0 ? readToEnd(pipe[0]) : QByteArray();
    ::close(pipe[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "the child could not be started or waited for";
        return FullDisk::Outcome();
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the child writing on a " << FullDisk::name(kind) << " did not finish (status " << status << ")";
        return FullDisk::Outcome();
    }
    FullDisk::Outcome outcome;
    QDataStream stream(bytes);
    stream >> outcome.error >> outcome.files;
    return outcome;
}

} // namespace

// Past the limit the kernel sends SIGXFSZ, which ends the process by default; ignored, it lets the
// write fail with EFBIG instead. Only the soft limit changes, and it stays for the calling
// process.
void FullDisk::limitFileSize(rlim_t limit)
{
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit current{};
    ::getrlimit(RLIMIT_FSIZE, &current);
    current.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &current);
}

const char *FullDisk::name(Kind kind)
{
    return kind == Kind::FileSizeLimit ? "file size limit" : "full tmpfs";
}

QList<FullDisk::Kind> FullDisk::kinds()
{
    // The static keeps the answer, so the trial child is started once per process.
    static const QList<Kind> available = [] {
        if (tryRun(Kind::TinyTmpfs, [](const QString &) {}, [](const QString &) { return QString(); }))
            return QList<Kind>{Kind::FileSizeLimit, Kind::TinyTmpfs};
        std::printf("no tmpfs can be mounted here: only the file size limit is tried\n");
        return QList<Kind>{Kind::FileSizeLimit};
    }();
    return available;
}

FullDisk::Outcome FullDisk::run(Kind kind, const std::function<void(const QString &)> &prepare,
                                const std::function<QString(const QString &)> &write)
{
    const std::optional<Outcome> outcome = tryRun(kind, prepare, write);
    if (!outcome)
        ADD_FAILURE() << "no tmpfs can be mounted here; ask FullDisk::kinds() first";
    return outcome.value_or(Outcome());
}
