#pragma once

#include "platform/objects/ObjectServices.h"

// The calling thread's use of the object services, begun on construction and ended once:
// by end() or, failing that, on destruction.
class ObjectServicesUse
{
public:
    ObjectServicesUse() { ObjectServices::beginThreadUse(); }
    ~ObjectServicesUse() { end(); }
    ObjectServicesUse(const ObjectServicesUse &) = delete;
    ObjectServicesUse &operator=(const ObjectServicesUse &) = delete;

    void end()
    {
        if (m_inUse)
            ObjectServices::endThreadUse();
        m_inUse = false;
    }

private:
    bool m_inUse = true;
};
