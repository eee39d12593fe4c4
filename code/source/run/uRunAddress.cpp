/*
 * Builds the browser addresses of the built-in server. PageAddress joins scheme, host, port, web
 * path and page; the two host helpers pick the host shown on this machine and on the network from
 * the bound address.
 */
#include "run/uRunAddress.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace {

bool IsAnyAddress(const QString& host) {
  const QHostAddress address(host);
  return address == QHostAddress(QHostAddress::AnyIPv4) || address == QHostAddress(QHostAddress::AnyIPv6);
}

bool IsLoopback(const QString& host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

QString UrlHost(const QString& host) {
  return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

}  // namespace

QString PageAddress(const QString& host, int port, const QString& webPath, const QString& page) {
  QString path = page;
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
  QString rest;
  // Everything from the first "?" or "#" is encoded with its delimiters kept, the rest with only
  // "/" kept. For example, "my page.html?a=1" gives "my%20page.html?a=1".
  const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  if (cut >= 0) {
    rest = QString::fromLatin1(QUrl::toPercentEncoding(path.mid(cut), "!$&'()*+,;=:@/?#"));
    path.truncate(cut);
  }
  return QStringLiteral("http://%1:%2").arg(UrlHost(host)).arg(port) + webPath +
         QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) + rest;
}

QString LocalHostFor(const QString& boundHost) {
  return IsAnyAddress(boundHost) ? QStringLiteral("127.0.0.1") : boundHost;
}

QString NetworkHostFor(const QString& boundHost, const QString& machineAddress) {
  // On a wildcard bind, the machine's address serves the network unless it is a loopback one.
  if (IsAnyAddress(boundHost)) return IsLoopback(machineAddress) ? QString() : machineAddress;
  // A specific bound host is itself the network host, unless it is loopback or empty.
  return IsLoopback(boundHost) || boundHost.isEmpty() ? QString() : boundHost;
}
