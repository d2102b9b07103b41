#include "tools/gateway/LoopbackServerThread.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

LoopbackServerThread::LoopbackServerThread(Handler handler)
    : m_handler(std::move(handler))
{
    m_thread.setObjectName(QStringLiteral("LoopbackServer"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(m_context, [this] {
        m_server = new QTcpServer(m_context);
        QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] { accept(); });
    }, Qt::BlockingQueuedConnection);
}

LoopbackServerThread::~LoopbackServerThread()
{
    QMetaObject::invokeMethod(m_context, [this] { delete m_context; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

bool LoopbackServerThread::listen(quint16 port, QString *error)
{
    bool listening = false;
    QMetaObject::invokeMethod(m_context, [&] {
        listening = m_server->listen(QHostAddress::LocalHost, port);
        if (listening)
            m_port = m_server->serverPort();
        else if (error)
            *error = m_server->errorString();
    }, Qt::BlockingQueuedConnection);
    return listening;
}

void LoopbackServerThread::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        m_handler(socket);
    }
}
