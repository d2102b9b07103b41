/*
 * Reads and changes the settings of one XML file in cycles: Init clears the state, Load reads the
 * file into a document, getters and setters work on that in memory, and Close writes changes back,
 * where the variant writes, and releases the lock. Close ends the cycle, so the next Load needs
 * another Init. Searches share m_current, which FindNamed moves to the element it finds. The
 * document may be shared with the cache, so setters call ownDocument before changing it. A file
 * that readDocument refuses does not fail Load: the cycle then works on a bare root.
 */
#include "shared/XmlConfigParser.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileModes.h"
#include "platform/files/FileState.h"
#include "platform/files/FileTrust.h"
#include "platform/protect/DataProtection.h"
#include "shared/ConfigDocumentBytes.h"
#include "shared/ConfigDocumentCache.h"
#include "shared/ConfigFileLocation.h"
#include "shared/ConfigNames.h"
#include "shared/XmlInputCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMutexName = QStringLiteral("ConfigMutex");
using namespace ConfigNames;

// Looks at direct children, in document order; an empty name matches every element. The result is
// a separate list of handles, so a caller may change the tree while walking it.
QList<QDomElement> childElements(const QDomNode &parent, const QString &name = QString())
{
    QList<QDomElement> result;
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && (name.isEmpty() || node.nodeName() == name))
            result.append(node.toElement());
    }
    return result;
}

// The element comes by value, but a QDomElement is a handle to a shared node, so the change
// reaches the document. An empty text leaves the element without children.
void setText(QDomElement element, const QString &text)
{
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    if (!text.isEmpty())
        element.appendChild(element.ownerDocument().createTextNode(text));
}

// The text an element stands for; passwords are stored protected.
QString readValue(const QDomElement &element)
{
    const QString text = element.text();
    return element.nodeName() == kPassword ? DataProtection::unprotect(text) : text;
}

// The marker is compared with the raw text, before readValue, because SetProxy stores it
// unprotected even for the password.
QString readProxyValue(const QDomElement &element)
{
    return element.text() == kNull ? QString() : readValue(element);
}

// What the open file holds, up to limit bytes; size is what it held when examined, so one
// read mostly does. Empty when reading fails.
QByteArray readAtMost(int fd, qint64 size, qint64 limit)
{
    // The extra byte lets the end be seen without growing: for 100 bytes the buffer is 101, so
    // after 100 are read the next call returns 0. A file that grew fills the buffer, which then
    // doubles up to limit.
    QByteArray bytes(qMin(size + 1, limit), Qt::Uninitialized);
    qsizetype done = 0;
    while (true) {
        if (done == bytes.size()) {
            if (done >= limit)
                break;
            bytes.resize(qMin(limit, 2 * qint64(done)));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return QByteArray();
        if (got == 0)
            break;
        done += got;
    }
    bytes.truncate(done);
    return bytes;
}

// Checks names that are to become new elements: an ASCII letter or underscore, then letters,
// digits, underscores, dots or hyphens. "sms-2" passes; "2sms", "a b" and an empty name do not. A
// colon is not in the set, so a name cannot bring a namespace prefix.
bool isElementName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    return pattern.match(name).hasMatch();
}

} // namespace

XmlConfigParser::XmlConfigParser(Variant variant) : m_variant(variant), m_lock(kMutexName) {}

// A cycle that was not closed is dropped here: its changes are not written, and the lock is
// released.
XmlConfigParser::~XmlConfigParser()
{
    endCycle();
}

// The document is let go before the lock is. m_error and m_unreadable stay, so the outcome can
// still be asked for after Close; Init clears them.
void XmlConfigParser::endCycle()
{
    m_current = QDomElement();
    m_root = QDomElement();
    m_document = QDomDocument();
    m_keptDocument = false;
    m_loadedBytes.clear();
    m_initialised = false;
    m_loaded = false;
    m_lock.unlock();
}

bool XmlConfigParser::Init()
{
    endCycle();
    m_unreadable = false;
    m_error.clear();
    m_initialised = true;
    return true;
}

bool XmlConfigParser::Load(const QString &path)
{
    if (!m_initialised) {
        m_error = QStringLiteral("the configuration reader was not initialised");
        return false;
    }
    m_unreadable = false;
    m_error.clear();
    // Where no lock file can be had the cycle still runs, only unguarded.
    if (takesLock())
        m_lock.lock();
    const ConfigFileLocation location =
        ConfigFileLocation::of(m_variant == Variant::Wizard ? QFileInfo(path).absoluteFilePath() : path);
    m_path = location.writePath();
    m_readPath = location.readPath();
    // Checked under the lock and before anything is read, so the wizard learns now, not at Close,
    // that its changes could not be saved.
    if (m_variant == Variant::Wizard && !checkWizardFile(m_path)) {
        m_lock.unlock();
        return false;
    }
    readDocument();
    // Taken before ensureRoot adds a root: a missing or empty file leaves m_loadedBytes empty, so
    // Close sees a difference and writes the new document even when no setter ran. The bytes come
    // from the same function as in writeFile, so the comparison does not depend on how the file
    // itself was laid out.
    const bool hasContent = !m_document.documentElement().isNull();
    m_loadedBytes = writes() && hasContent ? configDocumentBytes(m_document) : QByteArray();
    ensureRoot();
    m_current = QDomElement();
    m_loaded = true;
    return true;
}

// A missing file is not created here: Close creates it whole, so that a cycle cut short
// leaves no empty file behind.
bool XmlConfigParser::checkWizardFile(const QString &path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (info.exists() && !info.isFile()) {
        m_error = QStringLiteral("%1 is not a regular file").arg(shown);
        return false;
    }
    if (info.exists()) {
        QFile file(path);
        // ReadWrite with ExistingOnly tries write access without creating or truncating the file.
        if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
            m_error = QStringLiteral("%1 cannot be opened for writing: %2").arg(shown, file.errorString());
            return false;
        }
        return true;
    }
    // When writing goes to another place than reading, that folder may not exist yet. A failure to
    // make it shows in the test below, so the folder is examined after this step.
    if (m_path != m_readPath)
        FileModes::makeFolders(info.absolutePath(), FileModes::kPrivateFolder);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir() || !folder.isWritable()) {
        m_error = QStringLiteral("%1 cannot be created: its folder is missing or not writable").arg(shown);
        return false;
    }
    return true;
}

// The file is opened without following a link and used only when no other user can have
// planted or changed it; O_NONBLOCK keeps a FIFO in its place from stalling the cycle.
void XmlConfigParser::readDocument()
{
    m_document = QDomDocument();
    const int fd = ::open(QFile::encodeName(m_readPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A missing file is a normal start: the document stays empty and m_unreadable stays false, so
    // Close may create the file.
    if (fd < 0 && errno == ENOENT)
        return;
    if (fd < 0)
        return markUnreadable(errno == ELOOP ? QStringLiteral("it is a symbolic link") : QString::fromLocal8Bit(std::strerror(errno)));
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    // The state is taken from the open descriptor, so the checks concern the very file that is
    // read, even if its name is given to another file meanwhile.
    const std::optional<FileState> state = FileState::ofOpen(fd);
    const QString problem = state ? FileTrust::entryProblem(*state) : QStringLiteral("it cannot be examined");
    if (!problem.isEmpty())
        return markUnreadable(problem);
    if (state->size > kMaxFileSize)
        return markUnreadable(QStringLiteral("it is larger than %1 bytes").arg(kMaxFileSize));
    // The file may have grown since it was examined. Asking for one byte more than allowed makes
    // that visible: kMaxFileSize + 1 bytes are refused, exactly kMaxFileSize are accepted.
    const QByteArray bytes = readAtMost(fd, state->size, kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        return markUnreadable(QStringLiteral("it is larger than %1 bytes").arg(kMaxFileSize));
    if (bytes.isEmpty())
        return;
    QString refusal;
    const ConfigDocumentCache::Parsed parsed = ConfigDocumentCache::parse(bytes, &refusal);
    m_document = parsed.document;
    m_keptDocument = parsed.kept;
    if (m_document.isNull())
        markUnreadable(refusal);
}

// Before the first change of a cycle (and before its document leaves the parser): the
// kept document is shared by every cycle that read the same bytes, so the cycle changes a
// copy of its own, in which the current element is the same one.
void XmlConfigParser::ownDocument()
{
    if (!m_keptDocument)
        return;
    QList<int> steps; // the current element's child indices, from the document down
    // Walks up from the current element and counts the siblings before each node. With the XML
    // declaration as child 0 and the root as child 1 of the document, the root's third child gives
    // {1, 2}; the loop further down follows these steps in the copy.
    for (QDomNode node = m_current; !node.isNull() && node != m_document; node = node.parentNode()) {
        int index = 0;
        for (QDomNode before = node.previousSibling(); !before.isNull(); before = before.previousSibling())
            ++index;
        steps.prepend(index);
    }
    const bool hadCurrent = !m_current.isNull();
    // Element handles taken before this copy still point into the shared document. m_root and
    // m_current are moved over here; a method that holds others must look them up again, which is
    // why setters call this first.
    m_document = ConfigDocumentCache::copyOf(m_document);
    m_keptDocument = false;
    m_root = m_document.documentElement();
    QDomNode node = m_document;
    for (const int index : std::as_const(steps))
        node = node.childNodes().at(index);
    m_current = hadCurrent ? node.toElement() : QDomElement();
}

// Emptying the document makes ensureRoot supply a bare root, so getters find no settings, while
// m_unreadable keeps Close from replacing the file.
void XmlConfigParser::markUnreadable(const QString &reason)
{
    m_unreadable = true;
    m_error = QStringLiteral("%1 cannot be used and is left as it is: %2").arg(QDir::toNativeSeparators(m_readPath), reason);
    m_document = QDomDocument();
}

void XmlConfigParser::ensureRoot()
{
    m_root = m_document.documentElement();
    if (!m_root.isNull())
        return;
    ownDocument();
    // An XML declaration has to come first, so it is added only to a document without any nodes.
    if (!m_document.hasChildNodes()) {
        m_document.appendChild(
            m_document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    }
    m_root = m_document.createElement(kRoot);
    m_root.setAttribute(QStringLiteral("xmlns"), QString::fromUtf16(kNamespace));
    m_document.appendChild(m_root);
}

bool XmlConfigParser::Close()
{
    if (!m_loaded) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("no configuration was loaded");
        endCycle();
        return false;
    }
    bool written = true;
    // A variant that does not write reports success here even for an unreadable file. The result
    // is taken before endCycle, which clears the document and releases the lock that covers the
    // write.
    if (writes())
        written = !m_unreadable && writeFile();
    endCycle();
    return written;
}

// Writes only what can be read back, and only when it differs from what was read.
bool XmlConfigParser::writeFile()
{
    const QByteArray bytes = configDocumentBytes(m_document);
    if (bytes == m_loadedBytes)
        return true;
    if (bytes.size() > kMaxFileSize) {
        m_error = QStringLiteral("the configuration was not written: it would be larger than %1 bytes, more than can be "
                                 "read back")
                      .arg(kMaxFileSize);
        return false;
    }
    // The check runs on the final bytes before the old file is touched, so a value that would make
    // the XML unreadable costs this cycle's changes but not the stored settings.
    const QString problem = XmlInputCheck::problem(bytes);
    if (!problem.isEmpty()) {
        m_error = QStringLiteral("the configuration could not be written as readable XML: %1").arg(problem);
        return false;
    }
    if (m_path != m_readPath)
        FileModes::makeFolders(QFileInfo(m_path).absolutePath(), FileModes::kPrivateFolder);
    // A new file holds settings and, soon, secrets: it is the user's alone whatever the umask.
    const QString failure = AtomicFile::write(m_path, bytes, FileModes::kPrivateFile);
    if (!failure.isEmpty()) {
        m_error = QStringLiteral("%1 could not be written and is left as it was: %2")
                      .arg(QDir::toNativeSeparators(m_path), failure);
        return false;
    }
    return true;
}

// The caller may change the element it gets: it belongs to the cycle's own document, which Close
// turns into bytes.
QDomElement XmlConfigParser::currentElement()
{
    ownDocument();
    return m_current;
}

QDomDocument XmlConfigParser::document()
{
    ownDocument();
    return m_document;
}

// Searches the nodes and all their descendants and moves m_current to the first match; a miss
// leaves m_current where it was. A match nested in an earlier node wins over a later sibling of
// the same name.
bool XmlConfigParser::FindNamed(const QString &name, const QDomNodeList &nodes)
{
    if (!m_loaded)
        return false;
    // Depth-first in document order without recursion: the stack holds the nodes still to
    // visit, the next one on top.
    QList<QDomNode> pending;
    // Pushed backwards so that the first node is popped first. For A holding B and C, followed by
    // D, the stack goes from [D, A] to [D, C, B], and the visits run A, B, C, D.
    for (int i = nodes.size() - 1; i >= 0; --i)
        pending.append(nodes.at(i));
    while (!pending.isEmpty()) {
        const QDomNode node = pending.takeLast();
        if (node.isElement() && node.nodeName() == name) {
            m_current = node.toElement();
            return true;
        }
        for (QDomNode child = node.lastChild(); !child.isNull(); child = child.previousSibling())
            pending.append(child);
    }
    return false;
}

QDomElement XmlConfigParser::findInRoot(const QString &name)
{
    return FindNamed(name, m_root.childNodes()) ? m_current : QDomElement();
}

// New elements carry no namespace of their own: written below the root they take its
// default namespace when the file is read again, and the file stays free of repeated
// declarations.
QDomElement XmlConfigParser::newElement(const QString &name)
{
    return m_document.createElement(name);
}

// True means a section with a type was already there; false means one was added, or nothing was
// loaded. A proxy element without the type attribute does not count, so another is appended after
// it.
bool XmlConfigParser::EnsureProxySection()
{
    if (!m_loaded)
        return false;
    for (const QDomElement &proxy : childElements(m_root, kProxy)) {
        if (proxy.hasAttribute(kProxyType))
            return true;
    }
    ownDocument();
    QDomElement proxy = newElement(kProxy);
    proxy.setAttribute(kProxyType, QStringLiteral("No"));
    for (const QString &name : {kProxyName, kProxyPort, kProxyUser, kProxyPassword}) {
        QDomElement child = newElement(name);
        setText(child, kNull);
        proxy.appendChild(child);
    }
    m_root.appendChild(proxy);
    return false;
}

// An output without a matching element keeps the caller's value. With several sections the later
// one wins: ports 80 and then 8080 give 8080.
bool XmlConfigParser::GetProxy(QString &type, QString &name, QString &port, QString &user, QString &password)
{
    if (!m_loaded)
        return false;
    for (const QDomElement &proxy : childElements(m_root, kProxy)) {
        if (proxy.hasAttribute(kProxyType))
            type = proxy.attribute(kProxyType);
        for (const QDomElement &child : childElements(proxy)) {
            const QString tag = child.nodeName();
            if (tag == kProxyName)
                name = readProxyValue(child);
            else if (tag == kProxyPort)
                port = readProxyValue(child);
            else if (tag == kProxyUser)
                user = readProxyValue(child);
            else if (tag == kProxyPassword)
                password = readProxyValue(child);
        }
    }
    return true;
}

// Fills every proxy section but creates neither a section nor a missing child. Without a section
// it returns true and stores nothing, so EnsureProxySection has to run first.
bool XmlConfigParser::SetProxy(const QString &type, const QString &name, const QString &port, const QString &user,
                               const QString &password)
{
    if (!m_loaded)
        return false;
    ownDocument();
    const QList<QDomElement> sections = childElements(m_root, kProxy);
    if (sections.isEmpty())
        return true;
    // The password is protected before any element is touched, so a failure leaves all five
    // settings as they were. An empty password is stored as the plain marker, which readProxyValue
    // turns back into an empty string.
    QString storedPassword = kNull;
    if (!password.isEmpty() && !DataProtection::protect(password, &storedPassword)) {
        m_error = QStringLiteral("the proxy password could not be protected and was not stored");
        return false;
    }
    auto orNull = [](const QString &value) { return value.isEmpty() ? kNull : value; };
    for (QDomElement proxy : sections) {
        proxy.setAttribute(kProxyType, type);
        for (const QDomElement &child : childElements(proxy)) {
            const QString tag = child.nodeName();
            if (tag == kProxyName)
                setText(child, orNull(name));
            else if (tag == kProxyPort)
                setText(child, orNull(port));
            else if (tag == kProxyUser)
                setText(child, orNull(user));
            else if (tag == kProxyPassword)
                setText(child, storedPassword);
        }
    }
    return true;
}

// A code found at any depth below the plug-in section counts as present, so a second call adds
// nothing. An existing tag becomes the current element; a newly added one does not.
bool XmlConfigParser::EnsurePluginTag(const QString &code)
{
    if (!m_loaded || !isElementName(code))
        return false;
    ownDocument();
    const QList<QDomElement> existing = childElements(m_root, kPlugins);
    QDomElement plugins = existing.isEmpty() ? newElement(kPlugins) : existing.first();
    if (existing.isEmpty())
        m_root.appendChild(plugins);
    if (!FindNamed(code, plugins.childNodes()))
        plugins.appendChild(newElement(code));
    return true;
}

// The text is set after protection has succeeded, so a failure keeps the old value. An empty
// secret is stored as empty text, without protection.
bool XmlConfigParser::storeValue(QDomElement element, const QString &value, bool secret)
{
    QString stored = value;
    if (secret && !value.isEmpty() && !DataProtection::protect(value, &stored)) {
        m_error = QStringLiteral("the password could not be protected and was not stored");
        return false;
    }
    setText(element, stored);
    return true;
}

// An unknown code returns true and stores nothing, so EnsurePluginTag has to come first for a new
// plug-in. The key is looked for at any depth below the code's element.
bool XmlConfigParser::SetPluginValue(const QString &code, const QString &key, const QString &value)
{
    if (!m_loaded || !m_root.hasChildNodes())
        return false;
    ownDocument();
    QDomElement owner = findInRoot(code);
    if (owner.isNull())
        return true;
    const bool secret = key == kPassword;
    if (FindNamed(key, owner.childNodes()))
        return storeValue(m_current, value, secret);
    if (!isElementName(key))
        return false;
    // The value is set before the element joins the tree, so a failed protection leaves no empty
    // element behind.
    QDomElement element = newElement(key);
    if (!storeValue(element, value, secret))
        return false;
    owner.appendChild(element);
    return true;
}

void XmlConfigParser::GetAccount(QString &userName, QString &password, QString &apiId)
{
    GetAccount(kPluginCode, userName, password, apiId);
}

// Reads the three values in order and stops at the first one missing: without a password element,
// userName is set while password and apiId keep the caller's values.
void XmlConfigParser::GetAccount(const QString &code, QString &userName, QString &password, QString &apiId)
{
    if (!m_loaded || !m_root.hasChildNodes())
        return;
    const QDomElement account = findInRoot(code);
    if (account.isNull())
        return;
    QString *outputs[] = {&userName, &password, &apiId};
    const QString *names[] = {&kUserName, &kPassword, &kApiId};
    for (int i = 0; i < 3; ++i) {
        if (!FindNamed(*names[i], account.childNodes()))
            return;
        *outputs[i] = readValue(m_current);
    }
}

// Moves m_current to the code's element when there is one. The handles may point into the document
// shared with the cache, so they are for reading; a change needs ownDocument first.
QList<QDomElement> XmlConfigParser::pluginValues(const QString &code)
{
    if (!m_loaded)
        return {};
    const QDomElement owner = findInRoot(code);
    return owner.isNull() ? QList<QDomElement>() : childElements(owner);
}

bool XmlConfigParser::GetTagChildren(const QString &code, TagList &list)
{
    return prependChildren(code, list, false);
}

bool XmlConfigParser::storedChildren(const QString &code, TagList &list)
{
    return prependChildren(code, list, true);
}

// Each child goes to the front, so new entries stand in reverse document order before what the
// list held: children A and B with a list of [X] give [B, A, X]. With asStored a password keeps
// its protected form.
bool XmlConfigParser::prependChildren(const QString &code, TagList &list, bool asStored)
{
    const QList<QDomElement> children = pluginValues(code);
    for (const QDomElement &child : children)
        list.prepend({child.nodeName(), asStored ? child.text() : readValue(child)});
    return !children.isEmpty();
}

// Compares direct children and returns the raw text of the first match, so a password stays
// protected. Without a match *text is untouched.
bool XmlConfigParser::storedValue(const QString &code, const QString &name, QString *text)
{
    for (const QDomElement &child : pluginValues(code)) {
        if (child.nodeName() == name) {
            *text = child.text();
            return true;
        }
    }
    return false;
}

bool XmlConfigParser::IsPluginConfigured(const QString &code)
{
    const QList<QDomElement> children = pluginValues(code);
    // The test for an empty list is needed because all_of is true for no elements: a tag just
    // added by EnsurePluginTag would otherwise count as configured.
    return !children.isEmpty() && std::all_of(children.cbegin(), children.cend(), [](const QDomElement &child) {
        return !readValue(child).isEmpty();
    });
}

bool XmlConfigParser::GetPluginName(const QString &code, QString &name)
{
    if (!m_loaded)
        return false;
    const QDomElement list = findInRoot(kPluginList);
    if (list.isNull())
        return false;
    for (const QDomElement &entry : childElements(list)) {
        // attribute() gives an empty string for a missing attribute, so without the hasAttribute
        // test an empty code would match an entry that has none.
        if (entry.hasAttribute(kPluginCodeAttribute) && entry.attribute(kPluginCodeAttribute) == code) {
            name = entry.text();
            return true;
        }
    }
    return false;
}

bool XmlConfigParser::GetAccountCaption(const QString &code, QString &caption)
{
    if (!m_loaded || !m_root.hasChildNodes())
        return false;
    const QDomElement owner = findInRoot(code);
    if (owner.isNull() || !FindNamed(kUserName, owner.childNodes()))
        return false;
    // Read before GetPluginName, whose search can move m_current to the plug-in list.
    const QString userName = m_current.text();
    QString displayName;
    // The result is not needed: a code without an entry leaves displayName empty, and the user
    // "anna" then gives "anna @ ".
    GetPluginName(code, displayName);
    caption = userName + QStringLiteral(" @ ") + displayName;
    return true;
}

// The default sender stands in when the user element or its attribute is missing; an attribute
// that is present but empty is returned as empty. Before a Load the result is an empty string, not
// the default.
QString XmlConfigParser::GetUserEntry()
{
    if (!m_loaded)
        return {};
    const QDomElement user = findInRoot(kUser);
    if (user.isNull() || !user.hasAttribute(kUserNameAttribute))
        return kDefaultSender;
    return user.attribute(kUserNameAttribute);
}

// Changes an existing entry but adds none: false means that nothing was loaded or that the first
// user element found is missing or lacks the attribute.
bool XmlConfigParser::SetUserEntry(const QString &text)
{
    if (!m_loaded)
        return false;
    ownDocument();
    QDomElement user = findInRoot(kUser);
    if (user.isNull() || !user.hasAttribute(kUserNameAttribute))
        return false;
    user.setAttribute(kUserNameAttribute, text);
    return true;
}
