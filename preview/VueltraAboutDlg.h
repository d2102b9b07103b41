#pragma once

#include "widgets/DialogTemplate.h"

#include <QDialog>

// The preview control's about box: its icon, "Vueltra Control, Version 1.0" and an "OK"
// button (the default) that closes it.
class CVueltraAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CVueltraAboutDlg(QWidget *parent = nullptr);

    static constexpr int kIconId = 1000;
    static constexpr int kVersionId = 1001;
    static constexpr int kOkId = 1;

private:
    CDialogTemplate m_template;
};
