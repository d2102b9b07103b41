#pragma once

#include "platform/sync/NamedMutex.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QList>
#include <QPair>
#include <QString>

// Access to Config.xml in short cycles: Init, Load, reads and writes, Close.
//
// Element and attribute names match case-sensitively; searches by element name are
// depth-first in document order and the first match wins. In the proxy section the text
// "NULL" stands for an empty value. The two passwords (proxy/Password and the plug-in's
// Password) are stored protected for the current user and read back as plain text; values
// stored in the clear before are still read as they are.
//
// A cycle of the main program or the wizard holds the system-wide mutex "ConfigMutex" from
// Load until Close (or until the parser is destroyed), so cycles in other threads and
// processes wait instead of losing each other's changes. The plug-in's cycles only read and
// take no lock. Close creates or replaces the file atomically and nothing else writes it, so
// a cycle cut short leaves the old file (or none), never a partial or empty one.
//
// Where the user may not write the file given to Load, the cycle reads and writes the user's
// own copy of it instead (see ConfigFileLocation). A file Close creates is private to the
// user (0600) whatever the umask; a replaced one keeps its mode.
//
// The file is opened without following a link. An existing file that cannot be used (not
// well-formed, binary, too large, not a regular file, a link, another user's or writable by
// group or others, unreadable) is never overwritten: the cycle then reads as an empty document,
// isUnreadable() is true, errorString() says why and Close writes nothing.
//
// One object serves one thread at a time; use one object per cycle or run cycles one after
// the other.
class XmlConfigParser
{
public:
    // Whose copy of the parser this is; they differ in Load and Close.
    enum class Variant {
        MainProgram, // Load uses the path as given; Close writes the file
        Wizard,      // Load first checks that the file can be written (and fails if not)
        Plugin,      // read only: Close writes nothing
    };

    // (element name, text) pairs, as GetTagChildren gives them.
    using TagList = QList<QPair<QString, QString>>;

    // The namespace of the CONFIG root element.
    static constexpr char16_t kNamespace[] = u"Vantiro Configuration Document";
    // The one size limit of Config.xml: larger files are refused as unreadable without being
    // read, and Close refuses to write a document that would be larger.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    explicit XmlConfigParser(Variant variant = Variant::MainProgram);
    // Ends an open cycle without writing and releases its lock.
    ~XmlConfigParser();

    XmlConfigParser(const XmlConfigParser &) = delete;
    XmlConfigParser &operator=(const XmlConfigParser &) = delete;

    // Starts a cycle with an empty document (ending any open one without writing). True.
    bool Init();
    // Reads the file at path into the document (after Init); a missing or empty file gives
    // a document with only a CONFIG root, and so does an unusable one (see isUnreadable).
    // False only without Init, or, in the wizard, when an existing file cannot be opened for
    // reading and writing or a missing one could not be created in its folder.
    bool Load(const QString &path);
    // Writes the whole document back atomically (main program and wizard) and ends the
    // cycle; a document that is still what Load read from an existing file is not written
    // at all, so that reading never writes. False when nothing was loaded, the file was
    // unreadable at Load, or the write failed or was refused (larger than kMaxFileSize, not
    // a regular file); the old file is then untouched. The plug-in's Close writes nothing.
    bool Close();

    // Depth-first, document-order search of nodes and their descendants for the first
    // element called name; it becomes the current element. False when there is none.
    bool FindNamed(const QString &name, const QDomNodeList &nodes);

    // True when a proxy section with a Type attribute exists; otherwise appends the default
    // section (Type "No"; Name, Port, User, Password each "NULL") and returns false.
    bool EnsureProxySection();
    // Reads every proxy section in turn into the outputs ("NULL" reads as empty); outputs
    // nothing sets keep their values. True when loaded.
    bool GetProxy(QString &type, QString &name, QString &port, QString &user, QString &password);
    // Writes the values into every existing proxy section (empty values as "NULL"); creates
    // nothing. True when loaded and, if a password had to be stored, it could be protected.
    bool SetProxy(const QString &type, const QString &name, const QString &port, const QString &user,
                  const QString &password);

    // Makes sure a plugins section with an element named code exists. True when loaded and
    // code is a valid element name.
    bool EnsurePluginTag(const QString &code);
    // Sets the key element below the (first, anywhere) element named code, appending it when
    // missing. False when nothing is loaded, the root has no children, key is not a valid
    // element name or a password cannot be protected; true otherwise, also when there is no
    // element named code (then nothing is written).
    bool SetPluginValue(const QString &code, const QString &key, const QString &value);
    // Reads UserName, Password and APIID of "CKL", stopping at the first that is missing;
    // outputs not reached keep their values.
    void GetAccount(QString &userName, QString &password, QString &apiId);
    // The same for the plug-in whose element is code.
    void GetAccount(const QString &code, QString &userName, QString &password, QString &apiId);
    // Prepends a (name, text) pair for each child element of code, so the list ends in
    // reverse document order. True when code was found and has children.
    bool GetTagChildren(const QString &code, TagList &list);
    // The same with every text as stored: a password stays protected, so nothing secret is
    // opened that the caller does not need yet.
    bool storedChildren(const QString &code, TagList &list);
    // The text of code's first child element called name exactly as stored, a password
    // still protected, in *text; false (text untouched) when code has no such child. The
    // element is the one GetTagChildren reads.
    bool storedValue(const QString &code, const QString &name, QString *text);
    // True when code exists, has children, and every child has non-empty text.
    bool IsPluginConfigured(const QString &code);
    // "<UserName> @ <display name>" for code; false when code or its UserName is missing.
    bool GetAccountCaption(const QString &code, QString &caption);
    // The display name of code from pluginlist; false (name untouched) when not listed.
    bool GetPluginName(const QString &code, QString &name);
    // The name attribute of the user element; "Vantiro" without one, empty when not loaded.
    QString GetUserEntry();
    // Changes an existing user name attribute; false (nothing created) when there is none.
    bool SetUserEntry(const QString &text);

    // True between a successful Load and the end of the cycle.
    bool isLoaded() const { return m_loaded; }
    // True when the file loaded in this cycle exists but could not be used.
    bool isUnreadable() const { return m_unreadable; }
    // Why the last Load or Close failed or found the file unreadable (empty when it didn't).
    QString errorString() const { return m_error; }
    // The path Close writes: the one given to Load (made absolute in the wizard), or the
    // user's copy of it.
    QString filePath() const { return m_path; }
    // The element the last successful FindNamed found.
    QDomElement currentElement();
    // The document of the open cycle, for callers that build whole sections.
    QDomDocument document();

private:
    bool takesLock() const { return m_variant != Variant::Plugin; }
    bool writes() const { return m_variant != Variant::Plugin; }
    void endCycle();
    bool checkWizardFile(const QString &path);
    void readDocument();
    void ownDocument();
    void markUnreadable(const QString &reason);
    void ensureRoot();
    QDomElement newElement(const QString &name);
    QDomElement findInRoot(const QString &name);
    // The child elements of the first element named code below the root (none when absent).
    QList<QDomElement> pluginValues(const QString &code);
    bool prependChildren(const QString &code, TagList &list, bool asStored);
    bool storeValue(QDomElement element, const QString &value, bool secret);
    bool writeFile();

    Variant m_variant;
    NamedMutex m_lock;
    QDomDocument m_document;
    bool m_keptDocument = false; // m_document is ConfigDocumentCache's, to be read only
    bool m_initialised = false;
    bool m_loaded = false;
    bool m_unreadable = false;
    QString m_path;     // where Close writes
    QString m_readPath; // where Load read: m_path, or the installation's file until the user's copy exists
    // What writing the document would have given right after Load; empty when the file
    // was missing or empty, so that Close then creates it, and in the plug-in's read-only copy.
    QByteArray m_loadedBytes;
    QString m_error;
    QDomElement m_root;
    QDomElement m_current;
};
