#pragma once

#include <QEvent>
#include <QObject>

// Installed as an event filter on a window, notices the first paint it receives.
class FirstPaint : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};
