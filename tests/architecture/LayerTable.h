#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The table of parts that ARCHITECTURE.md draws: each part is a folder of the tree, with the
// parts it may include and whether it may include Qt Widgets headers. Parsed from the
// document's rows "| `part` | what it is | `other`, `other` or — or anything | yes/no |".
class LayerTable
{
public:
    struct Part {
        QString folder;
        QSet<QString> mayUse;
        bool usesAnything = false;
        bool widgets = false;
    };

    // Reads every table row whose first cell names a part; rows of other tables are skipped.
    static LayerTable fromMarkdown(const QString &text);

    bool isEmpty() const { return m_parts.isEmpty(); }
    // The part a path of the tree belongs to: the deepest listed folder that holds it.
    const Part *partOf(const QString &path) const;
    // Why a file of part `from` may not include a header of part `to`; empty when it may.
    static QString refusal(const Part &from, const Part &to);

private:
    QList<Part> m_parts;
};
