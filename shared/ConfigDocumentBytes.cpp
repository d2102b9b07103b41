#include "shared/ConfigDocumentBytes.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

// Text as element content: markup characters and carriage returns escaped.
QString escapeText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'<': escaped += QLatin1String("&lt;"); break;
        case u'>': escaped += QLatin1String("&gt;"); break;
        case u'&': escaped += QLatin1String("&amp;"); break;
        case u'\r': escaped += QLatin1String("&#xd;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

// Text as a double-quoted attribute value: also quotes, and the white space that reading
// would otherwise turn into plain spaces.
QString escapeAttribute(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"': escaped += QLatin1String("&quot;"); break;
        case u'\n': escaped += QLatin1String("&#xa;"); break;
        case u'\t': escaped += QLatin1String("&#x9;"); break;
        default: escaped += escapeText(QString(c));
        }
    }
    return escaped;
}

// The element's attributes in a fixed order (namespace declarations first, then by name):
// the DOM keeps them in no order of its own, so without one every write would shuffle them.
QList<QPair<QString, QString>> orderedAttributes(const QDomElement &element)
{
    QList<QPair<QString, QString>> attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr attribute = map.item(i).toAttr();
        attributes.append({attribute.name(), attribute.value()});
    }
    auto declaresNamespace = [](const QString &name) {
        return name == QLatin1String("xmlns") || name.startsWith(QLatin1String("xmlns:"));
    };
    std::sort(attributes.begin(), attributes.end(), [&](const auto &a, const auto &b) {
        const bool aFirst = declaresNamespace(a.first);
        const bool bFirst = declaresNamespace(b.first);
        return aFirst != bFirst ? aFirst : a.first < b.first;
    });
    return attributes;
}

constexpr int kIndent = 2;

QString indentation(int depth)
{
    return QString(depth * kIndent, u' ');
}

// Text and CDATA nodes take no added white space around them, so that mixed content stays
// as it was.
bool isText(const QDomNode &node)
{
    return !node.isNull() && node.isText();
}

void appendNode(QString &out, const QDomNode &node, int depth);

void appendElement(QString &out, const QDomElement &element, int depth)
{
    if (!isText(element.previousSibling()))
        out += indentation(depth);
    out += u'<' + element.tagName();
    for (const auto &[name, value] : orderedAttributes(element))
        out += u' ' + name + QLatin1String("=\"") + escapeAttribute(value) + u'"';
    if (!element.hasChildNodes()) {
        out += QLatin1String("/>");
    } else {
        out += u'>';
        if (!isText(element.firstChild()))
            out += u'\n';
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
            appendNode(out, child, depth + 1);
        if (!isText(element.lastChild()))
            out += indentation(depth);
        out += QLatin1String("</") + element.tagName() + u'>';
    }
    if (!isText(element.nextSibling()))
        out += u'\n';
}

void appendComment(QString &out, const QDomComment &comment, int depth)
{
    if (!isText(comment.previousSibling()))
        out += indentation(depth);
    out += QLatin1String("<!--") + comment.data();
    if (comment.data().endsWith(u'-'))
        out += u' ';
    out += QLatin1String("-->");
    if (!isText(comment.nextSibling()))
        out += u'\n';
}

void appendNode(QString &out, const QDomNode &node, int depth)
{
    if (node.isElement()) {
        appendElement(out, node.toElement(), depth);
    } else if (node.isCDATASection()) {
        QString data = node.toCDATASection().data();
        data.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
        out += QLatin1String("<![CDATA[") + data + QLatin1String("]]>");
    } else if (node.isText()) {
        out += escapeText(node.toText().data());
    } else if (node.isComment()) {
        appendComment(out, node.toComment(), depth);
    } else if (node.isProcessingInstruction()) {
        const QDomProcessingInstruction instruction = node.toProcessingInstruction();
        out += QLatin1String("<?") + instruction.target() + u' ' + instruction.data() + QLatin1String("?>\n");
    } else {
        QTextStream stream(&out); // document types and entity references as the DOM writes them
        node.save(stream, kIndent);
    }
}

bool isXmlDeclaration(const QDomNode &node)
{
    return node.isProcessingInstruction() && node.nodeName() == QLatin1String("xml");
}

// The document as text. Every node is written as it was read, except for the indentation
// of element content and the order of attributes; so a document read and written again
// comes out the same. With utf8Declaration the XML declaration is replaced by one that
// names UTF-8, written as the DOM gives back a declaration it read.
QString documentText(const QDomDocument &document, bool utf8Declaration)
{
    QString out;
    if (utf8Declaration)
        out += QLatin1String("<?xml version='1.0' encoding='UTF-8'?>\n");
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!(utf8Declaration && isXmlDeclaration(node)))
            appendNode(out, node, 0);
    }
    return out;
}

// The encoding the document's XML declaration names (UTF-8 without one), when it is one
// this system can write.
std::optional<QStringConverter::Encoding> declaredEncoding(const QDomDocument &document)
{
    static const QRegularExpression pattern(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QDomNode first = document.firstChild();
    if (!isXmlDeclaration(first))
        return QStringConverter::Utf8;
    const QRegularExpressionMatch match = pattern.match(first.toProcessingInstruction().data());
    if (!match.hasMatch())
        return QStringConverter::Utf8;
    return QStringConverter::encodingForName(match.captured(1).toLatin1().constData());
}

// The text in an encoding, when that encoding can carry all of it (Unicode with a byte
// order mark).
std::optional<QByteArray> encoded(const QString &text, QStringConverter::Encoding encoding)
{
    const bool unicode = encoding != QStringConverter::Latin1 && encoding != QStringConverter::System;
    QStringEncoder encoder(encoding, unicode ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    const QByteArray bytes = encoder.encode(text);
    QStringDecoder decoder(encoding);
    const QString back = decoder.decode(bytes);
    if (encoder.hasError() || decoder.hasError() || back != text)
        return std::nullopt;
    return bytes;
}

} // namespace

QByteArray configDocumentBytes(const QDomDocument &document)
{
    if (const std::optional<QStringConverter::Encoding> encoding = declaredEncoding(document)) {
        if (const std::optional<QByteArray> bytes = encoded(documentText(document, false), *encoding))
            return *bytes;
    }
    return encoded(documentText(document, true), QStringConverter::Utf8).value_or(QByteArray());
}

