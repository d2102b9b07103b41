#include "shared/XmlInputCheck.h"

#include <QStringConverter>
#include <QXmlStreamReader>

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Markup after a '<' that holds no attributes, and what ends it.
constexpr std::pair<const char *, const char *> kSkipped[] = {
    {"!--", "-->"}, {"![CDATA[", "]]>"}, {"?", "?>"}, {"/", ">"}};

// Counts the attributes of every start tag in one pass over the text, without parsing it,
// and stops at the first element that has too many. Markup that holds no attributes
// (comments, CDATA sections, processing instructions, end tags) is skipped whole; inside a
// tag only equals signs outside quoted values count, one per attribute. Bytes of an
// encoding that keeps ASCII as ASCII are scanned as they are; UTF-16 and UTF-32 files are
// scanned after decoding.
template <typename Unit>
class AttributeScan
{
public:
    explicit AttributeScan(std::basic_string_view<Unit> text)
        : m_text(text)
    {
    }

    // Why the text is refused; empty when no element gets too many attributes.
    QString problem()
    {
        while (m_pos < m_text.size()) {
            if (m_text[m_pos++] != Unit('<'))
                continue;
            if (!markup())
                return refusal();
        }
        return {};
    }

private:
    enum class Refused { Element, Declaration };

    // After a '<': skips the markup; false when it gives an element too many attributes.
    bool markup()
    {
        for (const auto &[start, end] : kSkipped) {
            if (startsWith(start)) {
                skipPast(end);
                return true;
            }
        }
        return startsWith("!") ? declaration() : startTag();
    }

    bool startTag()
    {
        int attributes = 0;
        Unit quote = 0;
        for (; m_pos < m_text.size(); ++m_pos) {
            const Unit c = m_text[m_pos];
            if (quote)
                quote = c == quote ? Unit(0) : quote;
            else if (c == Unit('"') || c == Unit('\''))
                quote = c;
            else if (c == Unit('=') && ++attributes > XmlInputCheck::kMaxAttributes)
                return refuse(Refused::Element);
            else if (c == Unit('>'))
                break;
        }
        return true;
    }

    // A document type declaration with its internal subset: every literal (an entity's
    // text, an attribute's default) and every equals sign or character reference inside
    // one spends from one budget for the whole document.
    bool declaration()
    {
        int depth = 1;
        Unit quote = 0;
        for (; m_pos < m_text.size() && depth > 0; ++m_pos) {
            const Unit c = m_text[m_pos];
            if (quote) {
                if (c == quote)
                    quote = 0;
                else if ((c == Unit('=') || (c == Unit('&') && startsWith("&#"))) && !spend())
                    return false;
            } else if (c == Unit('"') || c == Unit('\'')) {
                quote = c;
                if (!spend())
                    return false;
            } else if (startsWith("<!--")) {
                m_pos += 4;
                skipPast("-->");
                --m_pos;
            } else if (c == Unit('<')) {
                ++depth;
            } else if (c == Unit('>')) {
                --depth;
            }
        }
        return true;
    }

    bool spend() { return ++m_declared <= XmlInputCheck::kMaxAttributes || refuse(Refused::Declaration); }

    bool refuse(Refused what)
    {
        m_refused = what;
        return false;
    }

    bool startsWith(const char *ascii) const
    {
        std::size_t i = m_pos;
        for (; *ascii; ++ascii, ++i) {
            if (i >= m_text.size() || m_text[i] != Unit(*ascii))
                return false;
        }
        return true;
    }

    // Moves past the next occurrence of end, or to the end of the text.
    void skipPast(const char *end)
    {
        while (m_pos < m_text.size() && !startsWith(end))
            ++m_pos;
        m_pos = std::min(m_text.size(), m_pos + std::char_traits<char>::length(end));
    }

    QString refusal() const
    {
        const auto line = 1 + std::count(m_text.begin(), m_text.begin() + m_pos, Unit('\n'));
        if (m_refused == Refused::Declaration)
            return QStringLiteral("the document type declaration could give elements more than %1 attributes (line %2)")
                .arg(XmlInputCheck::kMaxAttributes)
                .arg(line);
        return QStringLiteral("an element has more than %1 attributes (line %2)").arg(XmlInputCheck::kMaxAttributes).arg(line);
    }

    std::basic_string_view<Unit> m_text;
    std::size_t m_pos = 0;
    int m_declared = 0;
    Refused m_refused = Refused::Element;
};

QString attributeProblem(const QByteArray &bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes, u'<');
    if (!encoding || *encoding == QStringConverter::Utf8)
        return AttributeScan<char>(std::string_view(bytes.constData(), bytes.size())).problem();
    const QString text = QStringDecoder(*encoding).decode(bytes);
    return AttributeScan<char16_t>(std::u16string_view(QStringView(text).utf16(), text.size())).problem();
}

} // namespace

QString XmlInputCheck::problem(const QByteArray &bytes)
{
    if (QString tooMany = attributeProblem(bytes); !tooMany.isEmpty())
        return tooMany;
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxDepth)
            return QStringLiteral("elements are nested more than %1 deep").arg(kMaxDepth);
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    if (reader.hasError()) {
        return QStringLiteral("not well-formed XML (line %1, column %2: %3)")
            .arg(reader.lineNumber())
            .arg(reader.columnNumber())
            .arg(reader.errorString());
    }
    return {};
}
