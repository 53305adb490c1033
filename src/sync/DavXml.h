#pragma once
// The XML of WebDAV: the multistatus answers of PROPFIND and REPORT, read
// with their namespaces (a server may use any prefix, or none). A property
// is named "{namespace}local"; one that holds an href (a principal, a home
// set) reads as that href, the resource type as the names it holds.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QList>

namespace mv {

inline constexpr char kDav[] = "{DAV:}";
inline constexpr char kCalDav[] = "{urn:ietf:params:xml:ns:caldav}";
inline constexpr char kCardDav[] = "{urn:ietf:params:xml:ns:carddav}";
inline constexpr char kCalendarServer[] = "{http://calendarserver.org/ns/}";
// "{namespace}local" of a property.
inline QString DavName(const char* space, const char* local) { return QLatin1String(space) + QLatin1String(local); }

// One <response> of a multistatus.
struct DavResponse {
    QString href;                   // as the server wrote it (a path, percent-encoded)
    int status = 0;                 // the response's own status (a removed member: 404); 0 when it has none
    QHash<QString, QString> props;  // the properties found (their propstat 2xx)
    QStringList types;              // the resource type's names ("{DAV:}collection")
    QStringList components;         // the calendar's supported components ("VEVENT")
    QString Prop(const QString& name) const { return props.value(name); }
};

struct Multistatus {
    QList<DavResponse> responses;
    QString syncToken;  // the sync-collection report's new token
};

// False for a text that is no multistatus.
bool ParseMultistatus(const QByteArray& xml, Multistatus& out);

// The status code of an HTTP status line ("HTTP/1.1 404 Not Found" -> 404); 0 when none.
int StatusOfLine(const QString& line);

// A PROPFIND body asking for the properties, each "{namespace}local".
QByteArray PropfindBody(const QStringList& properties);

}  // namespace mv
