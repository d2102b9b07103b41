#include "platform/protect/DataProtection.h"

#include "platform/files/FileModes.h"
#include "platform/files/FileTrust.h"
#include "platform/protect/SecretMemory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String kPrefix("dp1:");

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Wipes the key it guards when it goes out of scope.
struct KeyWipe {
    Key &key;
    ~KeyWipe() { sodium_memzero(key.data(), key.size()); }
};

// Key files are made one at a time within a process; across processes link() decides.
std::mutex &creationLock()
{
    static std::mutex lock;
    return lock;
}

QByteArray encodedPath(const QString &path)
{
    return QFile::encodeName(path);
}

// Moves all size bytes through io (::read or ::write), going on after signals; false on an
// error or an early end.
template <typename Byte, typename Io>
bool transferAll(int fd, Byte *data, size_t size, Io io)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = io(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

void refuseKeyFile(const QString &path, const QString &problem)
{
    FileTrust::reportRefused(QStringLiteral("The key file"), path, problem);
}

// A key file is used only when it is a regular file of this user of exactly the key's
// size, reached without following a link, that no other user may write. One that others
// may only read is first made private to its owner; where that fails it is not used.
bool usableKeyFile(int fd, const QString &path, size_t keySize)
{
    struct stat info {};
    QString problem = FileTrust::openFileProblem(fd);
    if (problem.isEmpty() && ::fstat(fd, &info) != 0)
        problem = QStringLiteral("it cannot be examined");
    if (problem.isEmpty() && info.st_uid != ::geteuid())
        problem = QStringLiteral("it belongs to another user (uid %1)").arg(info.st_uid);
    if (problem.isEmpty() && info.st_size != off_t(keySize))
        problem = QStringLiteral("it is not a key of %1 bytes").arg(keySize);
    if (!problem.isEmpty()) {
        refuseKeyFile(path, problem);
        return false;
    }
    return (info.st_mode & 077) == 0 || ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
}

bool readKeyFile(const QString &path, Key &key)
{
    const int fd = ::open(encodedPath(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ELOOP)
            refuseKeyFile(path, QStringLiteral("it is a symbolic link"));
        return false;
    }
    const bool ok = usableKeyFile(fd, path, key.size()) && transferAll(fd, key.data(), key.size(), ::read);
    ::close(fd);
    return ok;
}

// Writes a fresh key beside the final name and links it into place, so that the key file
// appears whole or not at all and a key another process made first is never replaced.
bool createKeyFile(const QString &path)
{
    if (!FileModes::makeFolders(QFileInfo(path).absolutePath(), FileModes::kPrivateFolder))
        return false;
    Key key;
    const KeyWipe wipe{key};
    randombytes_buf(key.data(), key.size());
    const QByteArray temp = encodedPath(path + QStringLiteral(".new-") + QString::number(::getpid()) + QLatin1Char('-')
                                        + QString::number(randombytes_random()));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = transferAll(fd, std::as_const(key).data(), key.size(), ::write) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::link(temp.constData(), encodedPath(path).constData()) == 0 || errno == EEXIST;
    ::unlink(temp.constData());
    return ok;
}

// Reads the user's key into key, from the file each time, so that the key stays in memory
// only while it is used and a replaced or repaired key file counts at once. Creates the key
// file first when create is set and there is none.
bool loadKey(Key &key, bool create)
{
    if (sodium_init() < 0)
        return false;
    const QString path = DataProtection::keyFilePath();
    if (readKeyFile(path, key))
        return true;
    if (!create)
        return false;
    const std::lock_guard<std::mutex> guard(creationLock());
    if (readKeyFile(path, key))
        return true;
    struct stat info {};
    if (::lstat(encodedPath(path).constData(), &info) == 0 || !createKeyFile(path))
        return false;
    return readKeyFile(path, key);
}

} // namespace

QString DataProtection::keyFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Corvisk/vantiro.key");
}

bool DataProtection::isProtected(const QString &stored)
{
    return stored.startsWith(kPrefix);
}

bool DataProtection::protect(const QString &plain, QString *out)
{
    Key key;
    const KeyWipe wipe{key};
    if (!loadKey(key, true))
        return false;
    QByteArray message = plain.toUtf8();
    const SecretMemory::Guard clear({}, {&message});
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(message.constData()),
                          message.size(), nonce, key.data());
    *out = kPrefix + QString::fromLatin1(sealed.toBase64());
    return true;
}

bool DataProtection::unprotect(const QString &stored, QString *plain)
{
    SecretMemory::wipe(*plain);
    if (!isProtected(stored)) {
        *plain = stored;
        return true;
    }
    const auto result = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!result || result.decoded.size() < overhead)
        return false;
    const QByteArray &sealed = result.decoded;
    Key key;
    const KeyWipe wipe{key};
    if (!loadKey(key, false))
        return false;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    const SecretMemory::Guard clear({}, {&message});
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   sealed.size() - crypto_secretbox_NONCEBYTES, nonce, key.data())
        != 0)
        return false;
    *plain = QString::fromUtf8(message);
    return true;
}

QString DataProtection::unprotect(const QString &stored)
{
    QString plain;
    unprotect(stored, &plain);
    return plain;
}
