#pragma once

#include "tests/architecture/LayerTable.h"

#include <QString>
#include <QStringList>

// Checks every source file below a root against a layer table: each `#include "…"` must name
// a header of a part the including file's part may use, and a part without widgets must not
// include a Qt Widgets header. Build folders (any folder holding a CMakeCache.txt) and hidden
// folders are skipped.
class IncludeRules
{
public:
    // qtWidgetsDir is the folder of the Qt Widgets headers (…/QtWidgets); an `#include <X>`
    // names a widget header when X or its last component is a file there.
    IncludeRules(const LayerTable &table, const QString &qtWidgetsDir);

    // One line per fault, "path:line: what is wrong", in path order.
    QStringList check(const QString &root) const;

private:
    void checkFile(const QString &root, const QString &path, QStringList &faults) const;
    bool isWidgetHeader(const QString &name) const;

    const LayerTable &m_table;
    QString m_qtWidgetsDir;
};
