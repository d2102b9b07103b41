#pragma once

#include "widgets/DialogRunner.h"

#include <QList>
#include <QString>

#include <functional>

class QDialog;

// Runs no modal loop: records the title of every dialog it is given, lets an optional
// inspector look at the dialog while it exists, and answers with the configured result, or
// with the result the dialog itself ended with when the inspector pressed its buttons.
class RecordingDialogRunner : public DialogRunner
{
public:
    using Inspector = std::function<void(QDialog &)>;

    int run(QDialog &dialog) override;

    void setInspector(const Inspector &inspector) { m_inspector = inspector; }
    void setResult(int result) { m_result = result; }
    // Answer with dialog.result() after the inspector instead of the configured result.
    void setResultFromDialog(bool fromDialog) { m_resultFromDialog = fromDialog; }
    const QList<QString> &titles() const { return m_titles; }

private:
    Inspector m_inspector;
    int m_result = 1;
    bool m_resultFromDialog = false;
    QList<QString> m_titles;
};
