#include "editor/window/QtFileDialogs.h"

#include <QFileDialog>
#include <QStringList>

QString QtFileDialogs::openFileName(QWidget *parent, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, QString(), QString(), toQtFilter(filter));
}

QString QtFileDialogs::saveFileName(QWidget *parent, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, QString(), QString(), toQtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtFileDialogs::toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        const QString list = patterns.join(QLatin1Char(' '));
        filters << (description.contains(QLatin1Char('(')) ? description : description + QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}
