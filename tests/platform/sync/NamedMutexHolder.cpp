// named_mutex_holder <name>: takes the named mutex, prints "locked" and holds it until its
// standard input closes or the process is killed.

#include "platform/sync/NamedMutex.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    NamedMutex mutex(QString::fromLocal8Bit(argv[1]));
    if (!mutex.lock())
        return 1;
    std::puts("locked");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
