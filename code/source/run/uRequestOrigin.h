#pragma once
// Whether a request comes from the game's own pages. Any page a browser shows
// could otherwise reach the data command with a plain link, image or form,
// and a foreign name that its owner points at this machine (DNS rebinding)
// could read the answers too. So the request must name this server in its
// Host header, and when the browser says where it comes from (Origin,
// Referer, Sec-Fetch-Site), that must be this same server.
#include <QByteArray>
#include <QString>

struct TRequestSource {
  QByteArray Host;  // the headers as sent; empty when missing
  QByteArray Origin;
  QByteArray Referer;
  QByteArray FetchSite;  // Sec-Fetch-Site
};

// serverHost: the address the server listens on. The Host header must name
// it, "localhost" or a loopback address (with a wildcard address: any address
// of this machine); an Origin or Referer must be "http://" plus that same
// Host; Sec-Fetch-Site must be "same-origin" or "none" (typed by the user).
bool IsFromOwnPages(const TRequestSource& source, const QString& serverHost);
