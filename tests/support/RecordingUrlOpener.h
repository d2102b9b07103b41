#pragma once

#include "widgets/UrlOpener.h"

#include <QList>
#include <QUrl>

// Records every address it is asked to open and answers with the configured result.
class RecordingUrlOpener : public UrlOpener
{
public:
    bool open(const QUrl &url) override;

    void setResult(bool result) { m_result = result; }
    const QList<QUrl> &opened() const { return m_opened; }

private:
    bool m_result = true;
    QList<QUrl> m_opened;
};
