#include "editor/photo/SmoothScaler.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <smmintrin.h>
#endif

namespace {

// Weights of a shrinking axis sum to one in this fixed point.
constexpr int kWholeShift = 14;
constexpr quint32 kWhole = 1u << kWholeShift;
// The fraction of a growing axis, and the blend of two shrunk runs, are in eighths of this.
constexpr int kBlendShift = 8;
constexpr quint32 kBlendWhole = 1u << kBlendShift;
constexpr quint32 kOpaque = 0xFF000000;

// The channels of a pixel (or a weighted sum of them), blue, green, red and alpha, one to a
// 32-bit lane: the lanes of one vector, which the compiler computes together with the
// processor's vector instructions. The alpha lane is computed along and left out of the
// result.
using Lanes = quint32 __attribute__((vector_size(16)));

struct Channels
{
    Lanes lanes{};

    Channels operator*(quint32 weight) const { return {lanes * weight}; }
    Channels operator+(const Channels &other) const { return {lanes + other.lanes}; }
    Channels operator>>(int shift) const { return {lanes >> shift}; }
    // The opaque pixel of the channels, each limited to 0xFF. The sums scaled back are far
    // below 2^31, where packing them to 16 bits with sign and then to 8 without limits them
    // just the same.
    quint32 pixel() const
    {
#if defined(__SSE2__)
        const __m128i words = _mm_packs_epi32(__m128i(lanes), __m128i(lanes));
        return kOpaque | quint32(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
        const Lanes limited = lanes < 0xFFu ? lanes : Lanes{} + 0xFFu;
        return kOpaque | limited[2] << 16 | limited[1] << 8 | limited[0];
#endif
    }
};

// The channels of a pixel with the instructions every processor of its kind has.
struct PortableUnpack
{
    static Channels of(quint32 pixel)
    {
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        return {Lanes(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(pixel)), zero), zero))};
#else
        return {Lanes{pixel & 0xFF, pixel >> 8 & 0xFF, pixel >> 16 & 0xFF, pixel >> 24}};
#endif
    }
};

#if defined(__x86_64__)
// The same in one instruction of SSE 4.1.
struct Sse41Unpack
{
    __attribute__((target("sse4.1"))) static Channels of(quint32 pixel)
    {
        return {Lanes(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(pixel))))};
    }
};
#endif

// How destination samples of one axis take the source samples: the first source sample of
// each and, for a growing axis, the fraction (0..255) of the next one blended in; for a
// shrinking axis, the weight of the first sample covered (in kWhole units) and the weight
// every further sample takes until the span's remainder goes to its last one.
struct Axis
{
    bool grows = false;
    std::vector<int> first;
    std::vector<quint32> weight;
    quint32 share = 0;
};

// Positions are 16.16 fixed point in the source, stepping by source / destination.
Axis axis(int source, int destination)
{
    Axis steps;
    steps.grows = destination >= source;
    const qint64 step = (qint64(source) << 16) / destination;
    // A growing axis samples at pixel centres, so it starts half a step before the first.
    qint64 position = steps.grows ? 0x8000 * qint64(source) / destination - 0x8000 : 0;
    steps.share = steps.grows ? 0 : quint32(((qint64(destination) << kWholeShift) + source - 1) / source);
    for (int i = 0; i < destination; ++i, position += step) {
        const qint64 whole = position >> 16;
        steps.first.push_back(int(std::max<qint64>(0, whole)));
        if (steps.grows)
            steps.weight.push_back(whole < 0 || whole >= source - 1 ? 0 : quint32(position >> 8 & 0xFF));
        else
            steps.weight.push_back(quint32(((0x10000 - (position & 0xFFFF)) * steps.share) >> 16));
    }
    return steps;
}

// The weighted sum of a shrinking axis's span starting at sample 0: value(k) of the k-th
// sample covered, the first taking firstWeight, the ones after it share, the last the rest.
template <typename Value>
Channels span(quint32 firstWeight, quint32 share, const Value &value)
{
    Channels sum = value(0) * firstWeight;
    quint32 rest = kWhole - firstWeight;
    int k = 1;
    for (; rest > share; rest -= share, ++k)
        sum = sum + value(k) * share;
    return sum + value(k) * rest;
}

Channels blend(const Channels &near, const Channels &far, quint32 fraction)
{
    return (near * (kBlendWhole - fraction) + far * fraction) >> kBlendShift;
}

// The picture's pixels as one run of rows, a row being stride pixels: a span that reaches
// past the end of a row goes on into the next, as the platform's scaling does. Unpack takes
// a pixel's channels apart.
template <typename Unpack>
class Source
{
public:
    explicit Source(const PixelBuffer &picture)
        : m_pixels(picture.rgbRow(0))
        , m_stride(picture.bytesPerLine() / 4)
    {
    }

    Channels at(qsizetype offset) const { return Unpack::of(m_pixels[offset]); }
    qsizetype offset(int x, int y) const { return qsizetype(y) * m_stride + x; }
    qsizetype stride() const { return m_stride; }

private:
    const quint32 *m_pixels;
    qsizetype m_stride;
};

// Both axes shrink: each row of the vertical span is averaged across, and the rows' sums,
// cut to 4 bits less, are averaged down.
template <typename Pixels>
quint32 shrinkBoth(const Pixels &source, qsizetype at, const Axis &across, int x, const Axis &down, int y)
{
    const auto row = [&](qsizetype rowAt) {
        return span(across.weight[x], across.share, [&](int k) { return source.at(rowAt + k); });
    };
    const Channels sum = span(down.weight[y], down.share,
                              [&](int k) { return row(at + k * source.stride()) >> 4; });
    return (sum >> 24).pixel();
}

// One axis shrinks, the other grows: the span along the shrinking axis is averaged at the
// first source sample of the growing one and, with a fraction, at the next, and blended.
template <typename Pixels>
quint32 shrinkOne(const Pixels &source, qsizetype at, qsizetype along, const Axis &shrinking, int s,
                  qsizetype next, quint32 fraction)
{
    const auto run = [&](qsizetype runAt) {
        return span(shrinking.weight[s], shrinking.share, [&](int k) { return source.at(runAt + k * along); });
    };
    Channels sum = run(at);
    if (fraction > 0)
        sum = blend(sum, run(at + next), fraction);
    return (sum >> kWholeShift).pixel();
}

// Both axes grow: the two rows are blended first, then the two columns of the result.
template <typename Pixels>
quint32 growBoth(const Pixels &source, qsizetype at, quint32 fractionX, quint32 fractionY)
{
    const auto column = [&](qsizetype columnAt) {
        const Channels top = source.at(columnAt);
        return fractionY > 0 ? blend(top, source.at(columnAt + source.stride()), fractionY) : top;
    };
    const Channels left = column(at);
    return (fractionX > 0 ? blend(left, column(at + 1), fractionX) : left).pixel();
}

// The pixels of result, scaled from picture along the two axes, unpacked with Unpack.
template <typename Unpack>
__attribute__((flatten)) void fill(const PixelBuffer &picture, const Axis &across, const Axis &down, PixelBuffer &result)
{
    const Source<Unpack> source(picture);
    for (int y = 0; y < result.height(); ++y) {
        quint32 *out = result.rgbRow(y);
        for (int x = 0; x < result.width(); ++x) {
            const qsizetype at = source.offset(across.first[x], down.first[y]);
            if (across.grows && down.grows)
                out[x] = growBoth(source, at, across.weight[x], down.weight[y]);
            else if (across.grows)
                out[x] = shrinkOne(source, at, source.stride(), down, y, 1, across.weight[x]);
            else if (down.grows)
                out[x] = shrinkOne(source, at, 1, across, x, source.stride(), down.weight[y]);
            else
                out[x] = shrinkBoth(source, at, across, x, down, y);
        }
    }
}

#if defined(__x86_64__)
// fill for processors with SSE 4.1: it unpacks a pixel and multiplies the four lanes in one
// instruction each, where the instructions every x86-64 has take several. Every helper is
// built into it (flatten), so that it runs them with those instructions too.
__attribute__((target("sse4.1"), flatten)) void fillWithSse41(const PixelBuffer &picture, const Axis &across,
                                                              const Axis &down, PixelBuffer &result)
{
    fill<Sse41Unpack>(picture, across, down, result);
}
#endif

// fill with the instructions this processor has.
void fillHere(const PixelBuffer &picture, const Axis &across, const Axis &down, PixelBuffer &result)
{
#if defined(__x86_64__)
    static const bool sse41 = __builtin_cpu_supports("sse4.1");
    if (sse41) {
        fillWithSse41(picture, across, down, result);
        return;
    }
#endif
    fill<PortableUnpack>(picture, across, down, result);
}

} // namespace

PixelBuffer SmoothScaler::scaled(const PixelBuffer &picture, QSize size)
{
    if (picture.isNull() || picture.format() != PixelBuffer::Format::Rgb || size.isEmpty())
        return PixelBuffer();
    if (picture.size() == size)
        return picture;
    const Axis across = axis(picture.width(), size.width());
    const Axis down = axis(picture.height(), size.height());
    PixelBuffer result(size, PixelBuffer::Format::Rgb);
    fillHere(picture, across, down, result);
    return result;
}
