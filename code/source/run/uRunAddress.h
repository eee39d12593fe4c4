#pragma once
// The addresses at which a browser reaches a page of the open project:
// on this machine, and from other devices of the local network.
#include <QString>

// "http://" + host + ":" + port + webPath + page. The page is a path
// relative to the project folder ("\" read as "/", a leading "/" ignored),
// percent-encoded where an address needs it; a query ("?...") or fragment
// ("#...") after the path is kept.
QString PageAddress(const QString& host, int port, const QString& webPath, const QString& page);

// The host a browser on this machine names for a server bound to
// `boundHost`: the loopback address for a server bound to every address
// ("0.0.0.0", "::"), the bound host otherwise.
QString LocalHostFor(const QString& boundHost);

// The host other devices of the network name: empty for a server that
// listens on the loopback address only; `machineAddress` (the machine's own
// network address) for a server bound to every address; the bound host
// otherwise.
QString NetworkHostFor(const QString& boundHost, const QString& machineAddress);
