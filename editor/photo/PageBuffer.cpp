/*
 * Holds a file's bytes in memory that open sets aside at full size and that is filled on demand.
 * fill extends one prefix already read, tracked by m_filled, while copy reads any range into the
 * caller's memory with pread, which leaves the shared file position alone. release hands whole
 * pages back; it does not lower m_filled, so a later fill will not read them again.
 */
#include "editor/photo/PageBuffer.h"

#include <QFileDevice>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {

quintptr pageSize()
{
    static const quintptr size = quintptr(sysconf(_SC_PAGESIZE));
    return size;
}

} // namespace

PageBuffer::~PageBuffer()
{
    if (m_pages && m_ownPages)
        munmap(m_pages, size_t(m_capacity));
    else
        std::free(m_pages);
}

bool PageBuffer::allocate(qsizetype size)
{
    // At least one byte, because mmap refuses a length of zero and malloc may answer it with null.
    m_capacity = std::max<qsizetype>(size, 1);
    // A smaller file stays on the heap and nothing is given back: mapping and unmapping pages
    // takes the process's memory map lock for writing, which stalls the page faults of every
    // other thread, and converting many small files at once would wait on it.
    m_ownPages = m_capacity >= m_ownPagesFrom;
    if (!m_ownPages) {
        m_pages = static_cast<uchar *>(std::malloc(size_t(m_capacity)));
        return m_pages != nullptr;
    }
    void *pages = mmap(nullptr, size_t(m_capacity), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    m_pages = pages == MAP_FAILED ? nullptr : static_cast<uchar *>(pages);
    return m_pages != nullptr;
}

bool PageBuffer::open(const QFileDevice &file)
{
    if (!allocate(file.size()))
        return false;
    m_handle = file.handle();
    // Wraps the pages without owning them; the destructor frees them.
    m_bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(m_pages), file.size());
    return true;
}

bool PageBuffer::fill(const void *end) const
{
    const qsizetype upTo = std::min(end ? qsizetype(static_cast<const uchar *>(end) - m_pages) : m_bytes.size(), m_bytes.size());
    if (m_filled >= upTo)
        return true;
    const qsizetype got = copy(m_pages + m_filled, upTo - m_filled, m_pages + m_filled);
    if (got < 0)
        return false;
    m_filled += got;
    return true;
}

qsizetype PageBuffer::copy(const void *begin, qsizetype size, void *into) const
{
    // begin only serves to work out the file offset; its memory is not read.
    const qsizetype from = qsizetype(static_cast<const uchar *>(begin) - m_pages);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t got = pread(m_handle, static_cast<char *>(into) + done, size_t(size - done), off_t(from + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += qsizetype(got);
    }
    return done;
}

void PageBuffer::release(const void *begin, qsizetype size) const
{
    if (!m_ownPages)
        return;
    const quintptr mask = ~(pageSize() - 1);
    const quintptr low = std::max(quintptr(begin), quintptr(m_pages));
    const quintptr high = std::min(quintptr(begin) + quintptr(size), quintptr(m_pages) + quintptr(m_capacity));
    // Rounded inwards so that bytes outside the range survive: with 4096-byte pages, 10000 bytes
    // from offset 100 give back only 4096 to 8192.
    const quintptr from = (low + pageSize() - 1) & mask;
    const quintptr to = high & mask;
    if (to > from)
        madvise(reinterpret_cast<void *>(from), size_t(to - from), MADV_DONTNEED);
}
