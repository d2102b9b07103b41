/*
 * Puts a message handler before the current one: refusals are collected, other messages passed on.
 * Qt takes a plain function, so the state is global and a new log empties it.
 */
#include "tests/support/RefusalLog.h"

#include "platform/files/FileTrust.h"

#include <QtGlobal>

namespace {

QStringList g_messages;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && qstrcmp(context.category, FileTrust::kRefusalCategory) == 0)
        g_messages.append(text);
    else if (g_previous)
        g_previous(type, context, text);
}

} // namespace

RefusalLog::RefusalLog()
{
    g_messages.clear();
    g_previous = qInstallMessageHandler(collect);
}

RefusalLog::~RefusalLog()
{
    qInstallMessageHandler(g_previous);
}

const QStringList &RefusalLog::messages() const
{
    return g_messages;
}

void RefusalLog::clear()
{
    g_messages.clear();
}
