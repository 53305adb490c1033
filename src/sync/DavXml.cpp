/*
 * Reads and writes the XML of DAV multistatus answers and PROPFIND bodies with Qt's stream reader
 * and writer. ParseMultistatus walks the root's responses, and ReadResponse takes each response's
 * href, status and propstats. ReadPropstat hands each property to ReadProperty and keeps property
 * values only from propstats whose status is 2xx. Element names are compared in the
 * "{namespace}local" form that Name builds, and PropfindBody takes property names in that same
 * form.
 */
#include "sync/DavXml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace mv {

namespace {

// For example "{DAV:}href" for href in the DAV: namespace.
QString Name(const QXmlStreamReader& xml) {
    return u'{' + xml.namespaceUri().toString() + u'}' + xml.name().toString();
}

// Reads one property (the reader stands on its start) into the response.
void ReadProperty(QXmlStreamReader& xml, DavResponse& r, QHash<QString, QString>& props) {
    const QString name = Name(xml);
    QString text, href;
    // Reads until this property's own end tag; child elements are consumed whole, so the first end
    // tag with this name belongs to the property.
    while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
        if (xml.isEndElement() && Name(xml) == name) break;
        if (xml.isCharacters()) text += xml.text();
        if (!xml.isStartElement()) continue;
        const QString inner = Name(xml);
        if (inner == DavName(kDav, "href")) {
            // A property holding an href takes the first href as its value; later ones are read
            // and discarded.
            const QString h = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            if (href.isEmpty()) href = h;
        } else if (name == DavName(kDav, "resourcetype")) {
            // Each child of resourcetype is recorded as a type, such as "{DAV:}collection".
            r.types << inner;
            xml.skipCurrentElement();
        } else if (name == DavName(kCalDav, "supported-calendar-component-set") &&
                   inner == DavName(kCalDav, "comp")) {
            // Component names are uppercased, so "vevent" becomes "VEVENT".
            r.components << xml.attributes().value(QStringLiteral("name")).toString().toUpper();
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    // The value is the href when one was found, else the collected text.
    props.insert(name, href.isEmpty() ? text : href);
}

void ReadPropstat(QXmlStreamReader& xml, DavResponse& r) {
    QHash<QString, QString> props;
    // A propstat without a status counts as 200.
    int status = 200;
    while (xml.readNextStartElement()) {
        const QString name = Name(xml);
        if (name == DavName(kDav, "prop")) {
            while (xml.readNextStartElement()) ReadProperty(xml, r, props);
        } else if (name == DavName(kDav, "status")) {
            status = StatusOfLine(xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    // Properties under a failed status, such as 404 for properties the server lacks, are dropped.
    if (status >= 200 && status < 300) r.props.insert(props);
}

DavResponse ReadResponse(QXmlStreamReader& xml) {
    DavResponse r;
    while (xml.readNextStartElement()) {
        const QString name = Name(xml);
        if (name == DavName(kDav, "href")) r.href = xml.readElementText().trimmed();
        else if (name == DavName(kDav, "status")) r.status = StatusOfLine(xml.readElementText());
        else if (name == DavName(kDav, "propstat")) ReadPropstat(xml, r);
        else xml.skipCurrentElement();
    }
    return r;
}

}  // namespace

int StatusOfLine(const QString& line) {
    const QStringList parts = line.simplified().split(u' ');
    // "HTTP/1.1 404 Not Found" gives 404; a line of one word, or one whose second word is not a
    // number, gives 0.
    return parts.size() >= 2 ? parts[1].toInt() : 0;
}

// Appends to out without clearing it. Returns false when the root is not DAV multistatus or the
// XML is malformed; responses read before the error stay in out.
bool ParseMultistatus(const QByteArray& bytes, Multistatus& out) {
    QXmlStreamReader xml(bytes);
    if (!xml.readNextStartElement() || Name(xml) != DavName(kDav, "multistatus")) return false;
    while (xml.readNextStartElement()) {
        const QString name = Name(xml);
        if (name == DavName(kDav, "response")) out.responses << ReadResponse(xml);
        else if (name == DavName(kDav, "sync-token")) out.syncToken = xml.readElementText().trimmed();
        else xml.skipCurrentElement();
    }
    return !xml.hasError();
}

QByteArray PropfindBody(const QStringList& properties) {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeNamespace(QStringLiteral("DAV:"), QStringLiteral("d"));
    xml.writeStartElement(QStringLiteral("DAV:"), QStringLiteral("propfind"));
    xml.writeStartElement(QStringLiteral("DAV:"), QStringLiteral("prop"));
    for (const QString& p : properties) {
        const qsizetype close = p.indexOf(u'}');
        // For "{DAV:}getetag", close is 5, giving namespace "DAV:" and name "getetag"; namespaces
        // other than DAV: get prefixes chosen by the writer.
        xml.writeEmptyElement(p.mid(1, close - 1), p.mid(close + 1));
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return body;
}

}  // namespace mv
