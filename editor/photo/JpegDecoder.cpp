#include "editor/photo/JpegDecoder.h"

#include "editor/photo/JpegLayout.h"
#include "editor/photo/JpegRestarts.h"
#include "editor/photo/PageBuffer.h"

#include <QThreadPool>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <functional>
#include <memory>
#include <cstdio>
#include <numeric>
#include <optional>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kEighths = 8;
constexpr int kBlockBytes = DCTSIZE2 * sizeof(JCOEF);
// Rows of samples a component keeps around its current row group for upsampling.
constexpr int kContextRowGroups = 3;
constexpr JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
// Where the height lies in a frame header (after the marker, the length and the precision),
// and the bytes up to and including the width.
constexpr qsizetype kHeightOffset = 5;
constexpr qsizetype kFrameHeaderBytes = 9;
// The header is read in pieces of this size; the final decode reads the file on through a
// window of the same size, so that a file's own pages are touched only where a layout of it
// is needed.
constexpr size_t kPieceBytes = size_t(64) << 10;
// A file with restart markers is cut into this many strips for each thread, so that the
// threads stay busy to the end when some run slower than others.
constexpr int kStripsPerThread = 4;

struct Span
{
    const JOCTET *bytes;
    size_t size;
    bool streamed = false; // read from the file into the source's window, the pages untouched
};

struct ErrorManager : jpeg_error_mgr
{
    std::jmp_buf jump;
};

// Feeds the decoder a list of byte ranges as one stream; past the last one it gives an end
// of image marker, as libjpeg asks of a source whose data ends early, and notes it.
struct SpanSource : jpeg_source_mgr
{
    std::vector<Span> spans;
    size_t next = 0;
    bool ranOut = false;
    const PageBuffer *file = nullptr;
    std::vector<JOCTET> window;

    // Gives the decoder the bytes of span; false when the file cannot be read or, read
    // through the window, has ended.
    bool load(const Span &span)
    {
        if (!span.streamed) {
            next_input_byte = span.bytes;
            bytes_in_buffer = span.size;
            return file->fill(span.bytes + span.size);
        }
        window.resize(std::max(window.size(), span.size));
        const qsizetype got = file->copy(span.bytes, qsizetype(span.size), window.data());
        next_input_byte = window.data();
        bytes_in_buffer = size_t(std::max<qsizetype>(got, 0));
        return got > 0;
    }
};

// Appends the size bytes from bytes as pieces, read through the window when streamed.
void appendPieces(std::vector<Span> &spans, const JOCTET *bytes, size_t size, bool streamed)
{
    for (size_t at = 0; at < size; at += kPieceBytes)
        spans.push_back({bytes + at, std::min(kPieceBytes, size - at), streamed});
}

extern "C" {

void onError(j_common_ptr info)
{
    std::longjmp(static_cast<ErrorManager *>(info->err)->jump, 1);
}

// Warnings about damaged data are not printed: a cut-short file is reported by the caller.
void onMessage(j_common_ptr) {}

void onEmit(j_common_ptr, int) {}

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info)
{
    auto *source = static_cast<SpanSource *>(info->src);
    if (source->next >= source->spans.size() || !source->load(source->spans[source->next++])) {
        source->next = source->spans.size();
        source->ranOut = true;
        source->next_input_byte = kEndOfImage;
        source->bytes_in_buffer = sizeof(kEndOfImage);
    }
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    auto *source = static_cast<SpanSource *>(info->src);
    size_t left = size_t(std::max(0L, count));
    while (left > source->bytes_in_buffer) {
        left -= source->bytes_in_buffer;
        fillInput(info);
        if (source->ranOut)
            return;
    }
    source->next_input_byte += left;
    source->bytes_in_buffer -= left;
}

void termSource(j_decompress_ptr) {}

} // extern "C"

// What the threads running a list of tasks share: it lives as long as the last of them,
// since a helper can start only after every task is done and its caller has gone on.
struct TaskList
{
    explicit TaskList(int count)
        : count(count)
    {
    }

    // Runs the tasks no other thread has taken; none once one has failed.
    void work(const std::function<bool(int)> &task)
    {
        for (int k = next++; k < count; k = next++) {
            if (!failed && !task(k))
                failed = true;
            if (++done == count)
                done.notify_all();
        }
    }

    const int count;
    std::atomic<int> next = 0;
    std::atomic<int> done = 0;
    std::atomic<bool> failed = false;
};

// Runs task(0) to task(count - 1), each thread taking the next one still to do, on this
// thread and on up to threads - 1 helpers, and returns whether none failed. The helpers are
// the shared pool's threads, started once for the process and used next by the smooth
// scaling of the picture. Only threads free at once are taken, so that pictures decoded
// side by side never ask for more threads than there are cores, and none is waited for
// unless it runs a task: on a busy machine a helper may start when this thread has done
// them all.
bool runOnThreads(int count, int threads, const std::function<bool(int)> &task)
{
    const auto tasks = std::make_shared<TaskList>(count);
    for (int helpers = 1; helpers < std::min(threads, count); ++helpers) {
        // task is reached only for a task not yet taken, so before this function returns.
        if (!QThreadPool::globalInstance()->tryStart([tasks, &task] { tasks->work(task); }))
            break;
    }
    tasks->work(task);
    for (int done = tasks->done; done < count; done = tasks->done)
        tasks->done.wait(done);
    return !tasks->failed;
}

// Runs work, which calls libjpeg, returning false when libjpeg gave up on an error. Nothing
// with a destructor may live in work's frame: the error unwinds it by longjmp.
template <typename Work>
bool guarded(ErrorManager &error, Work &&work)
{
    if (setjmp(error.jump))
        return false;
    work();
    return true;
}

const uchar *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const uchar *>(data.constData());
}

int ceilDiv(int value, int divisor)
{
    return (value + divisor - 1) / divisor;
}

qint64 roundUp(qint64 value, qint64 multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// The pieces of data from resume on that a progressive decode at the scale of info reads,
// the pages of the scans it skips given back; none when it reads them all.
std::vector<Span> neededScans(const jpeg_decompress_struct &info, const PageBuffer &file, qsizetype resume)
{
    const QByteArray &data = file.bytes();
    QList<int> dcOnly;
    for (int c = 0; c < info.num_components; ++c) {
        if (info.comp_info[c].DCT_scaled_size == 1)
            dcOnly.append(info.comp_info[c].component_id);
    }
    if (dcOnly.isEmpty() || !file.fill())
        return {};
    const JpegLayout layout(data);
    if (!layout.complete() || layout.scans().first().dataBegin != resume)
        return {};
    const auto needed = [&](const JpegLayout::Scan &scan) {
        return scan.spectralStart == 0
            || std::any_of(scan.components.begin(), scan.components.end(), [&](int id) { return !dcOnly.contains(id); });
    };
    std::vector<Span> spans;
    qsizetype from = resume;
    for (const JpegLayout::Scan &scan : layout.scans()) {
        if (needed(scan))
            continue;
        appendPieces(spans, bytesOf(data) + from, size_t(scan.begin - from), true);
        from = scan.end;
    }
    appendPieces(spans, bytesOf(data) + from, size_t(data.size() - from), true);
    // Nothing of the file stays in memory beside the coefficients: each piece is read again
    // when the decoder reaches it.
    file.release(data.constData(), data.size());
    return spans;
}

} // namespace

// One libjpeg decompressor over a list of byte ranges.
struct JpegDecoder::Session
{
    Session(std::vector<Span> spans, const PageBuffer &file)
    {
        info.err = jpeg_std_error(&error);
        error.error_exit = onError;
        error.output_message = onMessage;
        error.emit_message = onEmit;
        source.init_source = initSource;
        source.fill_input_buffer = fillInput;
        source.skip_input_data = skipInput;
        source.resync_to_restart = jpeg_resync_to_restart;
        source.term_source = termSource;
        source.spans = std::move(spans);
        source.file = &file;
        source.bytes_in_buffer = 0;
        source.next_input_byte = nullptr;
        created = guarded(error, [this] { jpeg_create_decompress(&info); });
        info.src = &source;
    }

    ~Session()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }

    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Reads the header and sets the output as the platform's reader does for scaleNum
    // eighths, without block smoothing (which a complete file never needs, and which would
    // invent AC coefficients for the scans a reduced decode skips).
    bool readHeader(int scaleNum)
    {
        int header = JPEG_SUSPENDED;
        return created && guarded(error, [&] {
            header = jpeg_read_header(&info, TRUE);
            if (header == JPEG_HEADER_OK)
                configure(scaleNum);
        }) && header == JPEG_HEADER_OK;
    }

    void configure(int scaleNum)
    {
        info.scale_num = unsigned(scaleNum);
        info.scale_denom = kEighths;
        info.do_block_smoothing = FALSE;
        if (info.out_color_space == JCS_RGB)
            info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        jpeg_calc_output_dimensions(&info);
    }

    bool decodable() const
    {
        return info.out_color_space == JCS_GRAYSCALE || info.out_color_space == JCS_CMYK
            || info.output_components == 4;
    }

    // Decodes every row into the rows of stride bytes at bits, from row first on; CMYK
    // passes through cmyk, a buffer of one row.
    bool readRows(uchar *bits, qsizetype stride, int first, uchar *cmyk)
    {
        return guarded(error, [&] {
            jpeg_start_decompress(&info);
            while (info.output_scanline < info.output_height) {
                uchar *line = bits + (first + qsizetype(info.output_scanline)) * stride;
                JSAMPROW row = info.out_color_space == JCS_CMYK ? cmyk : line;
                jpeg_read_scanlines(&info, &row, 1);
                if (info.out_color_space == JCS_CMYK)
                    cmykToRgb(cmyk, reinterpret_cast<quint32 *>(line), int(info.output_width));
            }
            jpeg_finish_decompress(&info);
        });
    }

    static void cmykToRgb(const uchar *in, quint32 *out, int width)
    {
        for (int i = 0; i < width; ++i, in += 4) {
            const quint32 k = in[3];
            out[i] = 0xFF000000 | (k * in[0] / 255) << 16 | (k * in[1] / 255) << 8 | k * in[2] / 255;
        }
    }

    PixelBuffer::Format format() const
    {
        return info.out_color_space == JCS_GRAYSCALE ? PixelBuffer::Format::Grey : PixelBuffer::Format::Rgb;
    }

    QSize outputSize() const { return QSize(int(info.output_width), int(info.output_height)); }

    // Bytes consumed so far, as an offset into data; nothing when the decoder reads no longer
    // from data (the data ran out in the header).
    std::optional<qsizetype> consumed(const QByteArray &data) const
    {
        const JOCTET *at = source.next_input_byte;
        if (source.ranOut || at < bytesOf(data) || at > bytesOf(data) + data.size())
            return std::nullopt;
        return qsizetype(at - bytesOf(data));
    }

    // Reads on from spans once the bytes at hand are used up.
    void continueWith(std::vector<Span> spans)
    {
        source.spans = std::move(spans);
        source.next = 0;
        source.bytes_in_buffer = 0;
    }

    jpeg_decompress_struct info{};
    ErrorManager error{};
    SpanSource source;
    bool created = false;
};

// The strips of a single interleaved scan with restart markers, each a run of whole MCU
// rows that starts at a restart interval numbered 0 modulo 8, so that each is a complete
// stream of its own: the headers with the strip's height, its entropy-coded data read from
// the file through the decoder's window, an end.
class JpegDecoder::Strips
{
public:
    // dataBegin is where the scan's entropy-coded data begins, the header before it read.
    Strips(const PageBuffer &file, const jpeg_decompress_struct &info, qsizetype dataBegin)
        : m_file(file)
        , m_data(file.bytes())
        , m_info(info)
        , m_dataBegin(dataBegin)
    {
    }

    // Cuts the scan into at most count strips, finding its restart markers on up to threads
    // threads; false when it cannot be cut.
    bool cut(int count, int threads)
    {
        if (!usable())
            return false;
        const int step = std::lcm(8 * int(m_info.restart_interval), m_mcusPerRow) / m_mcusPerRow;
        m_rows = {0};
        for (int k = 1; k < count; ++k) {
            const int row = (k * m_mcuRows / count + step / 2) / step * step;
            if (row > m_rows.back() && row < m_mcuRows)
                m_rows.push_back(row);
        }
        m_rows.push_back(m_mcuRows);
        m_headers.reserve(m_rows.size());
        // A picture too small for two strips is not scanned for its markers.
        return m_rows.size() > 2 && findRestarts(threads);
    }

    int count() const { return int(m_rows.size()) - 1; }

    // The stream of strip k.
    std::vector<Span> spans(int k)
    {
        const bool last = k + 1 == count();
        const int first = m_rows[size_t(k)];
        const int height = last ? int(m_info.image_height) - first * m_mcuHeight : (m_rows[size_t(k) + 1] - first) * m_mcuHeight;
        QByteArray &header = m_headers.emplace_back(m_data.left(m_dataBegin));
        header[m_heightAt] = char(height >> 8);
        header[m_heightAt + 1] = char(height & 0xFF);

        const qsizetype begin = first == 0 ? m_dataBegin : m_restarts[segmentAt(first) - 1] + 2;
        const qsizetype end = last ? m_data.size() : m_restarts[segmentAt(m_rows[size_t(k) + 1]) - 1];
        std::vector<Span> spans{{bytesOf(header), size_t(header.size())}};
        appendPieces(spans, bytesOf(m_data) + begin, size_t(end - begin), true);
        if (!last)
            spans.push_back({kEndOfImage, sizeof(kEndOfImage)});
        return spans;
    }

    // The first output row of strip k at scaleNum eighths.
    int outputRow(int k, int scaleNum) const { return m_rows[size_t(k)] * m_mcuHeight * scaleNum / kEighths; }

private:
    // A baseline single scan holding every component, after a frame header whose height
    // each strip changes, and with no upsampling across rows, which would read over a
    // strip's edge.
    bool usable()
    {
        if (m_info.progressive_mode || m_info.comps_in_scan != m_info.num_components || m_info.restart_interval == 0)
            return false;
        // The header alone, ended as if the scan held no data.
        const JpegLayout header(m_data.left(m_dataBegin) + QByteArray::fromRawData(reinterpret_cast<const char *>(kEndOfImage), sizeof(kEndOfImage)));
        if (!header.complete() || header.scans().size() != 1 || header.scans().first().dataBegin != m_dataBegin)
            return false;
        if (header.frame() < 0 || header.frame() + kFrameHeaderBytes > header.scans().first().begin)
            return false;
        m_heightAt = header.frame() + kHeightOffset;
        for (int c = 0; c < m_info.num_components; ++c) {
            const jpeg_component_info &component = m_info.comp_info[c];
            if (component.v_samp_factor * component.DCT_scaled_size != m_info.max_v_samp_factor * m_info.min_DCT_scaled_size)
                return false;
        }
        const int single = m_info.num_components == 1 ? 1 : 0;
        const int mcuWidth = DCTSIZE * (single ? 1 : m_info.max_h_samp_factor);
        m_mcuHeight = DCTSIZE * (single ? 1 : m_info.max_v_samp_factor);
        m_mcusPerRow = ceilDiv(int(m_info.image_width), mcuWidth);
        m_mcuRows = ceilDiv(int(m_info.image_height), m_mcuHeight);
        return true;
    }

    // Finds a restart marker at the end of every interval but the last, and nothing else
    // before the end of the image; in as many parts as there may be strips, for the same
    // reason.
    bool findRestarts(int threads)
    {
        JpegRestarts restarts(m_file, m_dataBegin, threads * kStripsPerThread);
        if (!runOnThreads(restarts.count(), threads, [&](int k) { return restarts.scan(k); }))
            return false;
        const std::optional<QList<qsizetype>> found = restarts.markers();
        const qint64 segments = ceilDiv(m_mcusPerRow * m_mcuRows, int(m_info.restart_interval));
        if (!found || found->size() != segments - 1)
            return false;
        m_restarts = *found;
        return true;
    }

    qsizetype segmentAt(int row) const { return qsizetype(row) * m_mcusPerRow / int(m_info.restart_interval); }

    const PageBuffer &m_file;
    const QByteArray &m_data;
    const jpeg_decompress_struct &m_info;
    const qsizetype m_dataBegin;
    QList<qsizetype> m_restarts;
    std::vector<int> m_rows;
    std::vector<QByteArray> m_headers;
    qsizetype m_heightAt = 0;
    int m_mcuHeight = 0;
    int m_mcusPerRow = 0;
    int m_mcuRows = 0;
};

JpegDecoder::JpegDecoder(const PageBuffer &file)
    : m_file(file)
    , m_data(file.bytes())
{
}

JpegDecoder::~JpegDecoder() = default;

bool JpegDecoder::isJpeg(const QByteArray &head)
{
    return head.startsWith("\xFF\xD8\xFF");
}

bool JpegDecoder::readHeader()
{
    // The header is kept where it is read: the strips and the scan layout read it again.
    std::vector<Span> pieces;
    appendPieces(pieces, bytesOf(m_data), size_t(m_data.size()), false);
    m_header = std::make_unique<Session>(std::move(pieces), m_file);
    return m_header->readHeader(kEighths) && m_header->decodable();
}

QSize JpegDecoder::size() const
{
    return QSize(int(m_header->info.image_width), int(m_header->info.image_height));
}

void JpegDecoder::setTarget(QSize target)
{
    m_target = target;
    int scaleNum = kEighths;
    if (!target.isEmpty()) {
        const double reduction = std::min(double(size().width()) / target.width(), double(size().height()) / target.height());
        scaleNum = std::clamp(qCeil(kEighths / reduction), 1, kEighths);
    }
    guarded(m_header->error, [&] { m_header->configure(scaleNum); });
}

qint64 JpegDecoder::decodeBytes() const
{
    const jpeg_decompress_struct &info = m_header->info;
    const qint64 pixelBytes = info.out_color_space == JCS_GRAYSCALE ? 1 : 4;
    qint64 bytes = qint64(info.output_width) * info.output_height * pixelBytes;
    bytes += qint64(std::max(0, m_target.width())) * std::max(0, m_target.height()) * 4;
    const bool wholeImageBuffer = info.progressive_mode || info.comps_in_scan < info.num_components;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info &component = info.comp_info[c];
        const qint64 scaled = component.DCT_scaled_size;
        bytes += qint64(component.width_in_blocks) * scaled * component.v_samp_factor * scaled * kContextRowGroups;
        if (wholeImageBuffer)
            bytes += roundUp(component.width_in_blocks, component.h_samp_factor)
                   * roundUp(component.height_in_blocks, component.v_samp_factor) * kBlockBytes;
    }
    return bytes;
}

PixelBuffer JpegDecoder::decode(int threads)
{
    if (threads > 1) {
        PixelBuffer image = decodeInStrips(threads);
        if (!image.isNull())
            return image;
    }
    return decodeWhole();
}

PixelBuffer JpegDecoder::decodeWhole()
{
    readOnlyWhatIsNeeded();
    PixelBuffer image(m_header->outputSize(), m_header->format());
    std::vector<uchar> cmyk(size_t(image.width()) * 4);
    if (image.isNull() || !m_header->readRows(image.bits(), image.bytesPerLine(), 0, cmyk.data()))
        return PixelBuffer();
    m_cutShort = m_header->source.ranOut;
    return image;
}

PixelBuffer JpegDecoder::decodeInStrips(int threads)
{
    const jpeg_decompress_struct &info = m_header->info;
    const std::optional<qsizetype> dataBegin = m_header->consumed(m_data);
    if (info.restart_interval == 0 || !dataBegin)
        return PixelBuffer();
    Strips strips(m_file, info, *dataBegin);
    if (!strips.cut(threads * kStripsPerThread, threads))
        return PixelBuffer();
    const int scaleNum = int(info.scale_num);
    PixelBuffer image(m_header->outputSize(), m_header->format());
    if (image.isNull())
        return PixelBuffer();
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    std::vector<std::vector<Span>> streams;
    for (int k = 0; k < strips.count(); ++k)
        streams.push_back(strips.spans(k));
    // Each thread takes the next strip still to do, so that a thread slowed by other work
    // on its core decodes fewer of them instead of holding up the picture.
    const bool decoded = runOnThreads(strips.count(), threads, [&](int k) {
        Session strip(std::move(streams[size_t(k)]), m_file);
        std::vector<uchar> cmyk(size_t(image.width()) * 4);
        const int first = strips.outputRow(k, scaleNum);
        return strip.readHeader(scaleNum) && strip.outputSize().width() == image.width()
            && first + strip.outputSize().height() <= image.height() && strip.readRows(bits, stride, first, cmyk.data())
            && !strip.source.ranOut;
    });
    return decoded ? image : PixelBuffer();
}

// The rest of the file is read through the window, without the AC scans
// of a progressive file when every component they carry keeps only the DC coefficient of
// each block: the one-pixel inverse DCT of an eighth reads nothing else.
void JpegDecoder::readOnlyWhatIsNeeded()
{
    const std::optional<qsizetype> consumed = m_header->consumed(m_data);
    if (!consumed)
        return;
    const qsizetype resume = *consumed;
    std::vector<Span> rest;
    appendPieces(rest, bytesOf(m_data) + resume, size_t(m_data.size() - resume), true);
    const std::vector<Span> spans
        = m_header->info.progressive_mode ? neededScans(m_header->info, m_file, resume) : std::vector<Span>();
    m_header->continueWith(spans.empty() ? rest : spans);
}
