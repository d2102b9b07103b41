#pragma once

#include <QStringList>

// The refusals (files not used because another user could have planted them) reported while
// it lives, in order. One at a time.
class RefusalLog
{
public:
    RefusalLog();
    ~RefusalLog();
    RefusalLog(const RefusalLog &) = delete;
    RefusalLog &operator=(const RefusalLog &) = delete;

    const QStringList &messages() const;
    void clear();
};
