#pragma once

#include "tools/sendtry/TrialMessage.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

// The command-line options that describe one trial message, and their reading: a text
// (--text), an operator logo from a logo file (--logo with --country and --network) or a
// picture message from a picture file (--picture, with --text as its text).
class MessageOptions
{
public:
    MessageOptions();

    // The options to add to the program's parser.
    QList<QCommandLineOption> options() const;
    // The message the options ask for; false with the reason in `error` when they are
    // incomplete or contradict each other, or an image file cannot be read.
    bool read(const QCommandLineParser &parser, TrialMessage *message, QString *error) const;

private:
    bool readImage(const QCommandLineParser &parser, TrialMessage *message, QString *error) const;
    bool readProxy(const QString &value, TrialMessage *message, QString *error) const;

    QCommandLineOption m_to;
    QCommandLineOption m_sender;
    QCommandLineOption m_text;
    QCommandLineOption m_logo;
    QCommandLineOption m_picture;
    QCommandLineOption m_country;
    QCommandLineOption m_network;
    QCommandLineOption m_proxy;
};
