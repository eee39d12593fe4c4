#pragma once
// The program's one web server: started with the main window, stopped when
// it goes, and asked for the port and the start page's address.
#include <QString>

class TWebServer;

// Created on first use with ProgramDir() as document root.
TWebServer& HttpServer();

// Starts on Config.ini "System"/"HttpHost" from port "DefHttpPort" upwards,
// with the request body limit "HttpMaxBodyMB". A missing or broken value,
// and a configured address this machine does not have, give way to the
// shipped ones (127.0.0.1, 8686, 64 MB) with a message saying so. Host and
// port given here take precedence over the configuration (an empty host or a
// port of 0 means "as configured") and are used as they are. False,
// reported, when no port could be bound.
bool StartHttpServer(const QString& host = QString(), int port = 0);
void StopHttpServer();

// The bound port; while the server is off, the configured first port.
int HttpPort();
// The address at which a browser on this machine opens a page of the open
// project (a path relative to the project folder); a project outside the
// program folder has the server's own path for the open project.
QString HttpAddress(const QString& page);
// The same page's address for other devices of the local network; empty
// unless the user has the server listen on a network address (Config.ini
// "HttpHost") and it runs.
QString HttpNetworkAddress(const QString& page);
