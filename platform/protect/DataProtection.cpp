#include "platform/protect/DataProtection.h"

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

// The key of the current key file, loaded once per path and shared by all threads.
struct KeyCache {
    std::mutex mutex;
    QString path;
    Key key{};
    bool loaded = false;
};

KeyCache &cache()
{
    static KeyCache instance;
    return instance;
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

// Reads a key file of exactly the key's size; anything else is not a key.
bool readKeyFile(const QString &path, Key &key)
{
    const int fd = ::open(encodedPath(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == off_t(key.size())
              && transferAll(fd, key.data(), key.size(), ::read);
    ::close(fd);
    return ok;
}

// Writes a fresh key beside the final name and links it into place, so that the key file
// appears whole or not at all and a key another process made first is never replaced.
bool createKeyFile(const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    Key key;
    randombytes_buf(key.data(), key.size());
    const QByteArray temp = encodedPath(path + QStringLiteral(".new-") + QString::number(::getpid()) + QLatin1Char('-')
                                        + QString::number(randombytes_random()));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = transferAll(fd, std::as_const(key).data(), key.size(), ::write) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    sodium_memzero(key.data(), key.size());
    if (ok)
        ok = ::link(temp.constData(), encodedPath(path).constData()) == 0 || errno == EEXIST;
    ::unlink(temp.constData());
    return ok;
}

// Copies the user's key into key; creates the key file first when create is set and
// there is none.
bool loadKey(Key &key, bool create)
{
    if (sodium_init() < 0)
        return false;
    KeyCache &c = cache();
    const std::lock_guard<std::mutex> guard(c.mutex);
    const QString path = DataProtection::keyFilePath();
    if (c.loaded && c.path == path) {
        key = c.key;
        return true;
    }
    c.loaded = false;
    if (!readKeyFile(path, c.key)) {
        if (!create || QFileInfo::exists(path) || !createKeyFile(path) || !readKeyFile(path, c.key))
            return false;
    }
    c.path = path;
    c.loaded = true;
    key = c.key;
    return true;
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
    if (!loadKey(key, true))
        return false;
    const QByteArray message = plain.toUtf8();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(message.constData()),
                          message.size(), nonce, key.data());
    sodium_memzero(key.data(), key.size());
    *out = kPrefix + QString::fromLatin1(sealed.toBase64());
    return true;
}

QString DataProtection::unprotect(const QString &stored)
{
    if (!isProtected(stored))
        return stored;
    const auto result = QByteArray::fromBase64Encoding(stored.mid(kPrefix.size()).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!result || result.decoded.size() < overhead)
        return {};
    const QByteArray &sealed = result.decoded;
    Key key;
    if (!loadKey(key, false))
        return {};
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    const int opened = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                                  nonce + crypto_secretbox_NONCEBYTES,
                                                  sealed.size() - crypto_secretbox_NONCEBYTES, nonce, key.data());
    sodium_memzero(key.data(), key.size());
    if (opened != 0)
        return {};
    return QString::fromUtf8(message);
}
