/*
 * Stands in for the modal loop: the title is recorded, the inspector runs, then the answer is
 * chosen.
 */
#include "tests/support/RecordingDialogRunner.h"

#include <QDialog>

int RecordingDialogRunner::run(QDialog &dialog)
{
    m_titles << dialog.windowTitle();
    // A dialog the inspector leaves alone thus counts as rejected.
    if (m_resultFromDialog)
        dialog.setResult(QDialog::Rejected);
    if (m_inspector)
        m_inspector(dialog);
    return m_resultFromDialog ? dialog.result() : m_result;
}
