#pragma once

#include "editor/window/FileDialogs.h"

// The desktop's own open and save dialogs (no default extension, no initial name).
class QtFileDialogs : public FileDialogs
{
public:
    QString openFileName(QWidget *parent, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &filter) override;

    // "Image files|*.bmp;*.jpg||" becomes "Image files (*.bmp *.jpg)"; several pairs are
    // joined with ";;". Blanks around the bars are dropped.
    static QString toQtFilter(const QString &filter);
};
