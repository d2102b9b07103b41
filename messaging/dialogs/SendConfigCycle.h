#pragma once

#include <QString>

// What one reading of Config.xml gives a sending dialog.
struct SendSettings
{
    enum class Outcome {
        NotStarted, // no configuration path: nothing was read, keep every value
        Loaded,     // sender, carrier and carrierConfigured below hold
    };

    Outcome outcome = Outcome::NotStarted;
    QString sender;  // the user entry's name, or "Vantiro"
    QString carrier; // "<user> @ <carrier name>", or the prompt to configure the carrier
    bool carrierConfigured = false;
    // The file exists but could not be used; error says why. It is left unchanged.
    bool unreadable = false;
    QString error;
};

// The sending dialogs' use of Config.xml through the gateway part's typed cycles: reading
// the sender and the account of the configured gateway, and storing the sender's name.
// Widget-free.
class SendConfigCycle
{
public:
    // The carrier text while no complete gateway account is stored.
    static const QString kConfigurePrompt;

    // Config.xml of the installation, worked out afresh; empty when the installation
    // directory cannot be found.
    static QString configPath();

    // One read-only cycle on path: the sender and the account.
    static SendSettings read(const QString &path);

    // One cycle on path that changes the stored sender's name where the document has a
    // user element with a name attribute; nothing is created.
    static void storeSender(const QString &path, const QString &sender);
};
