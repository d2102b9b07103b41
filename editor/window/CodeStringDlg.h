#pragma once

#include "widgets/DialogTemplate.h"

#include <QDialog>

// The bit string dialog ("Binary Bit String of Logo/Picture ") or the hexadecimal code
// dialog ("Hexadecimal Code Of the Logo/Picture"): shows one string in a multi-line edit the user may select and copy from.
// Changes made there are discarded; "OK" and "Cancel" both just close the dialog.
class CCodeStringDlg : public QDialog
{
    Q_OBJECT
public:
    enum class Form { Binary, Hexadecimal };

    CCodeStringDlg(Form form, const QString &text, QWidget *parent = nullptr);

    // The text as the dialog shows it.
    QString shownText() const;
    // The id of the edit control: 1026 for the binary form, 1039 for the hexadecimal one.
    int editId() const { return m_editId; }

private:
    CDialogTemplate m_template;
    int m_editId;
};
