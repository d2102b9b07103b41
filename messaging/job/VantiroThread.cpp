/*
 * Makes the thread's work depend on its start-up step returning true.
 */
#include "messaging/job/VantiroThread.h"

bool CVantiroThread::InitInstance()
{
    return true;
}

void CVantiroThread::run()
{
    if (InitInstance())
        Run();
}
