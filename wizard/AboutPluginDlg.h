#pragma once

#include "widgets/DialogTemplate.h"

#include <QDialog>

// The wizard's About box: the wizard's icon, its name and version, the
// trademark line and OK.
class CAboutPluginDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutPluginDlg(QWidget *parent = nullptr);

private:
    CDialogTemplate m_template;
};
