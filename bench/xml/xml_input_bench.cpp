// Prints how long the XML input check takes over documents with ever more attributes, one
// line per document:
//   <kind> attributes <count> bytes <size> ms <median> ns_per_byte <median / size>
// "refused": one element holds them all, and is refused at the first attribute past the
// limit. "accepted": the same attributes spread over elements that hold as many as the
// check allows, so the whole document is scanned and parsed. A refusal takes the same
// time whatever follows the limit, and an accepted document stays flat in ns_per_byte as
// it grows; the parsers the check guards take time in the square of an element's
// attribute count.

#include "shared/XmlInputCheck.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 9;

// A document of elements with perElement attributes each, count attributes in all.
QByteArray document(int count, int perElement)
{
    QByteArray bytes = "<r>";
    for (int i = 0; i < count; ++i) {
        if (i % perElement == 0)
            bytes += i == 0 ? "<e" : "/><e";
        bytes += " a" + QByteArray::number(i % perElement) + "=\"1\"";
    }
    return bytes + "/></r>";
}

double medianMs(const QByteArray &bytes, bool refused)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (XmlInputCheck::problem(bytes).isEmpty() == refused)
            std::fprintf(stderr, "unexpected result of the check\n");
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main()
{
    for (const bool refused : {true, false}) {
        for (const int attributes : {4000, 40000, 200000, 1000000}) {
            const QByteArray bytes = document(attributes, refused ? attributes : XmlInputCheck::kMaxAttributes);
            const double ms = medianMs(bytes, refused);
            std::printf("%s attributes %d bytes %lld ms %.3f ns_per_byte %.3f\n", refused ? "refused" : "accepted",
                        attributes, static_cast<long long>(bytes.size()), ms, ms * 1e6 / bytes.size());
        }
    }
    return 0;
}
