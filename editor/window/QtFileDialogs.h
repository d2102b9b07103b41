#pragma once

#include "editor/window/FileDialogs.h"

#include <QFileDialog>

class DialogRunner;

// The desktop's own open and save dialogs (no default extension, no initial name), run
// through the window's dialog runner. Each starts in the folder of the file last chosen
// for the same kind of file (the first pattern of its filter: logos, pictures, images),
// kept in the user's settings, so it is there in the next session too; before the first
// choice of a kind, in the working directory.
class QtFileDialogs : public FileDialogs
{
public:
    explicit QtFileDialogs(DialogRunner &runner);

    QString openFileName(QWidget *parent, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &filter) override;

    // "Image files|*.bmp;*.jpg||" becomes "Image files (*.bmp *.jpg)"; several pairs are
    // joined with ";;". Blanks around the bars are dropped.
    static QString toQtFilter(const QString &filter);
    // The folder the next dialog for filter starts in; empty before the first choice.
    static QString lastFolder(const QString &filter);

private:
    QString run(QWidget *parent, const QString &filter, QFileDialog::AcceptMode mode);
    static QString kindKey(const QString &filter);
    static void rememberFolder(const QString &filter, const QString &folder);

    DialogRunner &m_runner;
};
