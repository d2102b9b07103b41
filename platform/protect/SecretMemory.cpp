#include "platform/protect/SecretMemory.h"

#include <sodium.h>

void SecretMemory::wipe(QString &text)
{
    if (text.isDetached())
        sodium_memzero(const_cast<QChar *>(text.constData()), size_t(text.capacity()) * sizeof(QChar));
    text = QString();
}

void SecretMemory::wipe(QByteArray &bytes)
{
    if (bytes.isDetached())
        sodium_memzero(const_cast<char *>(bytes.constData()), size_t(bytes.capacity()));
    bytes = QByteArray();
}

SecretMemory::Guard::Guard(std::initializer_list<QString *> texts, std::initializer_list<QByteArray *> bytes)
    : m_texts(texts), m_bytes(bytes)
{
}

SecretMemory::Guard::~Guard()
{
    for (QString *text : m_texts)
        wipe(*text);
    for (QByteArray *bytes : m_bytes)
        wipe(*bytes);
}
