#include "run/uRequestOrigin.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QUrl>

namespace {

// The host name of a Host header value ("name:port", "[v6]:port"), lower-case.
QString HostName(const QByteArray& hostHeader) {
  const QString host = QString::fromLatin1(hostHeader).trimmed().toLower();
  if (host.startsWith('[')) {
    const qsizetype end = host.indexOf(']');
    // A bracket without its closing partner yields an empty name, which NamesThisServer rejects.
    return end < 0 ? QString() : host.mid(1, end - 1);
  }
  const qsizetype colon = host.indexOf(':');
  return colon < 0 ? host : host.left(colon);
}

bool IsWildcard(const QHostAddress& address) {
  return address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6 || address == QHostAddress::Any;
}

bool NamesThisServer(const QString& name, const QString& serverHost) {
  if (name.isEmpty()) return false;
  if (name == QLatin1String("localhost")) return true;
  if (name == serverHost.toLower()) return true;
  const QHostAddress address(name);
  if (address.isNull()) return false;
  if (address.isLoopback()) return true;
  const QHostAddress server(serverHost);
  if (address.isEqual(server)) return true;
  // With the server on a wildcard address, any address of this machine's interfaces counts as
  // naming it.
  return IsWildcard(server) && QNetworkInterface::allAddresses().contains(address);
}

// "scheme://host[:port]" of a URL, lower-case, without the default port.
QString OriginOf(const QByteArray& url) {
  const QUrl parsed(QString::fromLatin1(url.trimmed()), QUrl::StrictMode);
  if (!parsed.isValid() || parsed.host().isEmpty()) return QString();
  QString host = parsed.host(QUrl::FullyEncoded).toLower();
  if (host.contains(':')) host = '[' + host + ']';
  QString origin = parsed.scheme().toLower() + "://" + host;
  if (parsed.port() >= 0 && parsed.port() != 80) origin += ':' + QString::number(parsed.port());
  return origin;
}

}  // namespace

bool IsFromOwnPages(const TRequestSource& source, const QString& serverHost) {
  if (!NamesThisServer(HostName(source.Host), serverHost)) return false;
  const QString own = OriginOf("http://" + source.Host.trimmed());
  if (own.isEmpty()) return false;
  if (!source.Origin.isEmpty() && OriginOf(source.Origin) != own) return false;
  if (!source.Referer.isEmpty() && OriginOf(source.Referer) != own) return false;
  const QByteArray site = source.FetchSite.trimmed().toLower();
  return site.isEmpty() || site == "same-origin" || site == "none";
}
