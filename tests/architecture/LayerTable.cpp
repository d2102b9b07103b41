/*
 * Parses the markdown table into a list of parts, then answers from that list which part holds a
 * path and whether one part may include another. Lines of another shape are passed over silently.
 */
#include "tests/architecture/LayerTable.h"

#include <QRegularExpression>

namespace {

QStringList quotedNames(const QString &cell)
{
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    QStringList names;
    for (const QRegularExpressionMatch &match : quoted.globalMatch(cell))
        names << match.captured(1);
    return names;
}

} // namespace

LayerTable LayerTable::fromMarkdown(const QString &text)
{
    LayerTable table;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("| `")))
            continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        // "", part, what it is, may use, widgets, ""
        if (cells.size() < 6)
            continue;
        const QStringList folders = quotedNames(cells[1]);
        if (folders.size() != 1)
            continue;
        Part part;
        part.folder = folders.first();
        part.usesAnything = cells[3].trimmed() == QLatin1String("anything");
        // A dash or the bare word `anything` has no backquotes, so it adds no names.
        for (const QString &other : quotedNames(cells[3]))
            part.mayUse.insert(other);
        part.widgets = cells[4].trimmed() == QLatin1String("yes");
        table.m_parts.append(part);
    }
    return table;
}

const LayerTable::Part *LayerTable::partOf(const QString &path) const
{
    const Part *deepest = nullptr;
    for (const Part &part : m_parts) {
        // The added slash keeps `lower/z.h` out of `low`.
        if (!path.startsWith(part.folder + QLatin1Char('/')))
            continue;
        // `low/deep/C.h` matches both `low` and `low/deep`; the longer name wins, whatever the
        // order of the rows.
        if (!deepest || part.folder.size() > deepest->folder.size())
            deepest = &part;
    }
    // Points into m_parts, so it is valid only while the table lives.
    return deepest;
}

QString LayerTable::refusal(const Part &from, const Part &to)
{
    if (from.folder == to.folder || from.usesAnything || from.mayUse.contains(to.folder))
        return {};
    return QStringLiteral("%1 may not use %2").arg(from.folder, to.folder);
}
