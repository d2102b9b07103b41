/*
 * Walks a source tree, reads the include lines of its source files and collects a text for each
 * include that breaks the layer rules. check() takes the files in sorted order and hands them one
 * by one to checkFile(), which appends to the shared fault list. Quoted names are judged by the
 * layer table, angle-bracket names only by a lookup in the Qt Widgets folder. The table is held by
 * reference, so it must outlive the checker.
 */
#include "tests/architecture/IncludeRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QStringList kSourceSuffixes{QStringLiteral("h"), QStringLiteral("hpp"), QStringLiteral("cpp"),
                                  QStringLiteral("cc"), QStringLiteral("c")};

bool isSkippedFolder(const QFileInfo &folder)
{
    return folder.fileName().startsWith(QLatin1Char('.'))
           || QFileInfo::exists(folder.filePath() + QStringLiteral("/CMakeCache.txt"));
}

// Every source file below root, as paths relative to it, sorted.
QStringList sourceFiles(const QString &root)
{
    QStringList files;
    QStringList folders{root};
    const QDir base(root);
    // Folders wait on a stack instead of a recursion. The order of the visits does not matter,
    // because the list is sorted at the end.
    while (!folders.isEmpty()) {
        const QDir folder(folders.takeLast());
        for (const QFileInfo &entry : folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
            if (entry.isDir()) {
                if (!isSkippedFolder(entry))
                    folders << entry.filePath();
            } else if (kSourceSuffixes.contains(entry.suffix())) {
                files << base.relativeFilePath(entry.filePath());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

IncludeRules::IncludeRules(const LayerTable &table, const QString &qtWidgetsDir)
    : m_table(table)
    , m_qtWidgetsDir(qtWidgetsDir)
{
}

QStringList IncludeRules::check(const QString &root) const
{
    QStringList faults;
    for (const QString &path : sourceFiles(root))
        checkFile(root, path, faults);
    return faults;
}

void IncludeRules::checkFile(const QString &root, const QString &path, QStringList &faults) const
{
    // The first group keeps the opening delimiter, which tells the two kinds of include apart; the
    // second is the name between the delimiters.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^">]+)[">])"));
    const LayerTable::Part *from = m_table.partOf(path);
    // Without a row there is nothing to judge by, so one fault stands for the whole file and its
    // includes are not read.
    if (!from) {
        faults << QStringLiteral("%1: the folder is no part of the layer table").arg(path);
        return;
    }
    QFile file(root + QLatin1Char('/') + path);
    if (!file.open(QIODevice::ReadOnly)) {
        faults << QStringLiteral("%1: cannot be read").arg(path);
        return;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine());
        ++lineNumber;
        const QRegularExpressionMatch match = include.match(line);
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(2);
        const QString where = QStringLiteral("%1:%2: ").arg(path).arg(lineNumber);
        if (match.captured(1) == QLatin1String("<")) {
            if (!from->widgets && isWidgetHeader(name))
                faults << where + QStringLiteral("%1 has no widgets but includes <%2>").arg(from->folder, name);
            continue;
        }
        const LayerTable::Part *to = m_table.partOf(name);
        if (!to) {
            faults << where + QStringLiteral("\"%1\" names no part of the layer table").arg(name);
            continue;
        }
        const QString refusal = LayerTable::refusal(*from, *to);
        if (!refusal.isEmpty())
            faults << where + QStringLiteral("\"%1\": %2").arg(name, refusal);
    }
}

bool IncludeRules::isWidgetHeader(const QString &name) const
{
    const QString last = name.section(QLatin1Char('/'), -1);
    // `QtWidgets/QDialog` is looked up as `QDialog`. A name with another folder in front is no
    // widget header, even when its last component matches a file there.
    if (name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1String("QtWidgets/")))
        return false;
    return QFileInfo(m_qtWidgetsDir + QLatin1Char('/') + last).isFile();
}
