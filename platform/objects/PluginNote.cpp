/*
 * Reads the metadata map of a Qt plug-in straight from its ELF file. metaDataOf() checks the ELF
 * header, loads the segment table and passes the contents of note segments to qtPayload(), which
 * walks the notes until it meets Qt's own. metaDataIn() then checks the header at the front of
 * that payload and decodes the CBOR behind it.
 */
#include "platform/objects/PluginNote.h"

#include <QByteArray>
#include <QCborValue>
#include <QFile>
#include <QList>
#include <QtPlugin>

#include <cstring>

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Bounds on what a damaged file can make us read.
constexpr quint16 kMaxSegments = 128;
constexpr quint64 kMaxNotesSize = 64 * 1024;
// The key of the plug-in's own metadata in the loader's CBOR map.
constexpr int kMetaDataKey = 4;
// The ELF structures are copied from the file without byte swapping, so only files in the host's
// byte order can be read.
constexpr unsigned char kHostByteOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;

// The library file, its first page read at once: the ELF header, the segment table and the
// notes are there in every library the linker lays out, so a read beyond it is rare.
class File
{
public:
    explicit File(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        const ssize_t read = ::pread(m_fd, m_front.data(), m_front.size(), 0);
        // Cuts the buffer to the bytes pread() delivered, so that for a file shorter than the
        // buffer the range test in read() ends at the real data.
        m_front.truncate(read > 0 ? qsizetype(read) : 0);
    }
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    bool read(quint64 offset, void *into, quint64 size) const
    {
        // Comparing size with what is left after offset, instead of adding the two, keeps a huge
        // offset from wrapping past the test.
        if (offset <= quint64(m_front.size()) && size <= quint64(m_front.size()) - offset) {
            std::memcpy(into, m_front.constData() + offset, size);
            return true;
        }
        // A range that leaves the buffer is read whole from the file, and a short read counts as a
        // failure.
        return m_fd >= 0 && offset <= quint64(INT64_MAX) && ::pread(m_fd, into, size, off_t(offset)) == ssize_t(size);
    }

private:
    int m_fd;
    QByteArray m_front{4096, Qt::Uninitialized};
};

quint64 alignUp(quint64 value, quint64 alignment)
{
    // With an alignment of 4, 13 gives 16 / 4 * 4 = 16, and 16 gives 19 / 4 * 4 = 16. The
    // alignment must not be zero.
    return (value + alignment - 1) / alignment * alignment;
}

bool isQtNote(const Elf64_Nhdr &note, const char *name)
{
    constexpr auto &kName = QPluginMetaData::ElfNoteHeader::NoteName;
    return note.n_type == QPluginMetaData::ElfNoteHeader::NoteType && note.n_namesz == sizeof(kName)
           && std::memcmp(name, kName, sizeof(kName)) == 0;
}

// The payload of the Qt note among the notes of one segment, or an empty array.
QByteArray qtPayload(const QByteArray &notes, quint64 alignment)
{
    const quint64 size = quint64(notes.size());
    quint64 pos = 0;
    while (pos + sizeof(Elf64_Nhdr) <= size) {
        Elf64_Nhdr note;
        std::memcpy(&note, notes.constData() + pos, sizeof(note));
        const quint64 nameAt = pos + sizeof(note);
        const quint64 descAt = alignUp(nameAt + note.n_namesz, alignment);
        // The 32-bit sizes are added in 64 bits, so the sums cannot wrap. The name lies before the
        // descriptor, so this one test also keeps the name comparison below inside the array.
        if (descAt + note.n_descsz > size)
            return {};
        if (isQtNote(note, notes.constData() + nameAt))
            return notes.mid(qsizetype(descAt), qsizetype(note.n_descsz));
        pos = alignUp(descAt + note.n_descsz, alignment);
    }
    return {};
}

std::optional<QCborMap> metaDataIn(const QByteArray &payload)
{
    QPluginMetaData::Header header;
    if (quint64(payload.size()) <= sizeof(header))
        return std::nullopt;
    std::memcpy(&header, payload.constData(), sizeof(header));
    if (header.version != QPluginMetaData::CurrentMetaDataVersion || header.qt_major_version != QT_VERSION_MAJOR)
        return std::nullopt;
    const QCborValue root = QCborValue::fromCbor(payload.mid(sizeof(header)));
    // toMap() gives an empty map for a value of another kind, so the lookup may run before both
    // kinds are checked.
    const QCborValue metaData = root.toMap().value(kMetaDataKey);
    if (!root.isMap() || !metaData.isMap())
        return std::nullopt;
    return metaData.toMap();
}

} // namespace

std::optional<QCborMap> PluginNote::metaDataOf(const QString &path)
{
    const File file(path);
    Elf64_Ehdr elf;
    // The entry size must match because the table is read as an array of Elf64_Phdr. The segment
    // limit keeps that read to at most 128 * 56 = 7168 bytes.
    if (!file.read(0, &elf, sizeof(elf)) || std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0
        || elf.e_ident[EI_CLASS] != ELFCLASS64 || elf.e_ident[EI_DATA] != kHostByteOrder
        || elf.e_phentsize != sizeof(Elf64_Phdr) || elf.e_phnum > kMaxSegments)
        return std::nullopt;
    QList<Elf64_Phdr> segments(elf.e_phnum);
    if (!file.read(elf.e_phoff, segments.data(), elf.e_phnum * sizeof(Elf64_Phdr)))
        return std::nullopt;
    for (const Elf64_Phdr &segment : segments) {
        if (segment.p_type != PT_NOTE || segment.p_filesz > kMaxNotesSize)
            continue;
        QByteArray notes(qsizetype(segment.p_filesz), Qt::Uninitialized);
        if (!file.read(segment.p_offset, notes.data(), segment.p_filesz))
            return std::nullopt;
        // The first Qt note decides: if metaDataIn() rejects it, later segments are not tried. Any
        // alignment but 8 counts as 4, so a 0 in the file does not reach the division in
        // alignUp().
        if (const QByteArray payload = qtPayload(notes, segment.p_align == 8 ? 8 : 4); !payload.isEmpty())
            return metaDataIn(payload);
    }
    return std::nullopt;
}
