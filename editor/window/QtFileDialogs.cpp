/*
 * Shows the open and save dialogs and converts the bar-separated filters to Qt's form. Both calls
 * go through run, which looks up the start folder under a key taken from the filter and, after an
 * accepted choice, stores the chosen file's folder under the same key. Load and save filters with
 * the same first pattern therefore share one folder.
 */
#include "editor/window/QtFileDialogs.h"

#include "platform/files/FileModes.h"
#include "widgets/DialogRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {

const QString kFolderGroup = QStringLiteral("FileDialogFolders/");

} // namespace

QtFileDialogs::QtFileDialogs(DialogRunner &runner)
    : m_runner(runner)
{
}

QString QtFileDialogs::openFileName(QWidget *parent, const QString &filter)
{
    return run(parent, filter, QFileDialog::AcceptOpen);
}

QString QtFileDialogs::saveFileName(QWidget *parent, const QString &filter)
{
    return run(parent, filter, QFileDialog::AcceptSave);
}

QString QtFileDialogs::run(QWidget *parent, const QString &filter, QFileDialog::AcceptMode mode)
{
    // Before the first choice of a kind: the working directory, not the folder another kind
    // of file was last chosen in.
    const QString folder = lastFolder(filter);
    QFileDialog dialog(parent, QString(), folder.isEmpty() ? QDir::currentPath() : folder, toQtFilter(filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog leaves the remembered folder as it was.
    if (m_runner.run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    rememberFolder(filter, QFileInfo(chosen).absolutePath());
    return chosen;
}

// The settings file is the user's alone, as are the folders made for it, whatever the umask.
void QtFileDialogs::rememberFolder(const QString &filter, const QString &folder)
{
    QSettings settings;
    const QString file = settings.fileName();
    // The file is made with its private mode before QSettings writes to it. If that fails, the
    // folder is not remembered, but the user's choice still counts.
    if (!FileModes::makeFolders(QFileInfo(file).path(), FileModes::kPrivateFolder)
        || !FileModes::makeFile(file, FileModes::kPrivateFile))
        return;
    settings.setValue(kFolderGroup + kindKey(filter), folder);
}

QString QtFileDialogs::lastFolder(const QString &filter)
{
    return QSettings().value(kFolderGroup + kindKey(filter)).toString();
}

QString QtFileDialogs::kindKey(const QString &filter)
{
    // "Vantiro Logo files (*.vtl)|*.vtl;*.nol||" is the kind "vtl".
    const QString patterns = filter.section(QLatin1Char('|'), 1, 1);
    // Trimming gives " *.vtl" and "*.vtl" the same key, "vtl", so blanks around a filter's bars do
    // not split the remembered folder.
    const QString first = patterns.section(QLatin1Char(';'), 0, 0).trimmed();
    const QString extension = first.section(QLatin1Char('.'), -1).toLower();
    return extension.isEmpty() ? QStringLiteral("files") : extension;
}

QString QtFileDialogs::toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    // Parts go in pairs of description and patterns; a last description without patterns is
    // dropped. The closing bars leave no parts, as empty ones are skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        const QString list = patterns.join(QLatin1Char(' '));
        // Qt reads the patterns from the parentheses, so a description that brings its own must
        // list all its patterns there; the ones after the bar are then not used.
        filters << (description.contains(QLatin1Char('(')) ? description : description + QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}
