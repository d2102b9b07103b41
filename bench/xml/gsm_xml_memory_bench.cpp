// Prints the peak memory of loading a gsm.xml of about 14.8 MB, in a process of its own,
// for two shapes of file, one line each:
//   <shape> bytes <file size> peak_bytes <peak growth of the load> ratio <peak / size>
// "small": as many operators as fit, each with one-letter names and codes, the shape that
// costs the list most per byte of file; "typical": names and codes as the generated file
// writes them. The load's growth is the process's peak resident size during Load less
// its resident size just before (the peak is reset first where the system allows).
// Exits 1 when a ratio exceeds 10.

#include "messaging/oplist/GSMOpList.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr qint64 kTargetSize = 14'800'000;
constexpr double kMaxRatio = 10.0;

// A value of /proc/self/status in bytes ("VmRSS", "VmHWM").
qint64 statusBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ':';
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size())) * 1024;
    }
    return -1;
}

QByteArray operatorEntry(bool small, int country, int op)
{
    if (small)
        return "<o oname=\"a\" code=\"1\"/>";
    return "<Operator oname=\"Operator " + QByteArray::number(op) + " of " + QByteArray::number(country)
           + "\" code=\"" + QByteArray::number(200 + country % 700) + ' ' + QByteArray::number(op % 100) + "\"/>\n";
}

QByteArray file(bool small)
{
    constexpr int kOperators = 200;
    QByteArray countries;
    int count = 0;
    while (countries.size() < kTargetSize) {
        QByteArray entry = "<Country cname=\"Country " + QByteArray::number(count) + "\" code=\"C"
                           + QByteArray::number(count) + "\" opcount=\"" + QByteArray::number(kOperators) + "\">";
        for (int op = 0; op < kOperators; ++op)
            entry += operatorEntry(small, count, op);
        countries += entry + "</Country>\n";
        ++count;
    }
    return "<gsm><CountryList number=\"" + QByteArray::number(count) + "\">\n" + countries + "</CountryList></gsm>\n";
}

// In the child: loads path and prints the peak growth.
int load(const QString &path)
{
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak to the current size
    const qint64 before = statusBytes("VmRSS");
    GSMOpList list(path);
    if (!list.Load())
        return 2;
    std::printf("%lld\n", static_cast<long long>(statusBytes("VmHWM") - before));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--load") == 0)
        return load(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;
    bool within = true;
    for (const bool small : {true, false}) {
        const QString path = dir.filePath(QStringLiteral("gsm.xml"));
        const QByteArray bytes = file(small);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 2;
        out.close();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load"), path});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "the load failed\n");
            return 2;
        }
        const qint64 peak = child.readAllStandardOutput().trimmed().toLongLong();
        const double ratio = double(peak) / double(bytes.size());
        within = within && ratio <= kMaxRatio;
        std::printf("%s bytes %lld peak_bytes %lld ratio %.2f\n", small ? "small" : "typical",
                    static_cast<long long>(bytes.size()), static_cast<long long>(peak), ratio);
    }
    return within ? 0 : 1;
}
