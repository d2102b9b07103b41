#pragma once

#include "widgets/DialogTemplate.h"

#include <QDialog>

// The program's About box: its icon, name, version and a line on what it does; "OK" closes it.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    static constexpr int kNameId = 1001;
    static constexpr int kVersionId = 1002;

private:
    CDialogTemplate m_template;
};
