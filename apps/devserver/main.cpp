// vuzozez-devserver: the local stand-ins of the game's servers, on 127.0.0.1.
#include <httplib.h>

#include <sys/socket.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "analytics_service.h"
#include "bounded_server.h"
#include "dashboard_service.h"
#include "redirect_service.h"
#include "request_log.h"
#include "socket_peer.h"
#include "tls_identity.h"
#include "update_service.h"
#include "version_service.h"

// Parses the command line, prepares the services, mounts their routes on one HTTP or HTTPS server
// and runs it on the loopback address. Each service passes through AddOptions, Prepare and Mount
// in that order, because Prepare needs the parsed options. Start-up failures print a message and
// return 2; after that the exit code is 0 or 1, depending on how listening ended. The services,
// the log and the TLS identity are declared before the server, so they are destroyed after it and
// the pointers its handlers hold stay valid.
int main(int argc, char** argv) {
  CLI::App app{"vuzozez-devserver: version service and update server on 127.0.0.1"};
  int port = 0;
  std::string requestLog;
  app.add_option("--port", port, "port to listen on; 0 takes a free one")
      ->check(CLI::Range(0, 65535));
  app.add_option("--request-log", requestLog, "append every answered request to this file");
  devserver::ServerLimits limits;
  app.add_option("--header-timeout-ms", limits.headerMs,
                 "close a connection whose request line and headers take longer")
      ->check(CLI::Range(1, 600000));
  app.add_option("--read-timeout-ms", limits.readMs,
                 "close a connection that sends nothing for this long")
      ->check(CLI::Range(1, 600000));
  std::string tlsCert;
  app.add_option("--tls-cert-out", tlsCert,
                 "serve HTTPS with a fresh self-signed certificate for 127.0.0.1, written here");

  std::vector<std::unique_ptr<devserver::Service>> services;
  services.push_back(std::make_unique<devserver::VersionService>());
  services.push_back(std::make_unique<devserver::UpdateService>());
  services.push_back(std::make_unique<devserver::RedirectService>());
  auto dashboard = std::make_unique<devserver::DashboardService>();
  auto analytics = std::make_unique<devserver::AnalyticsService>();
  // Taken before the dashboard is moved into the list. Moving the unique_ptr leaves the object
  // where it is, so the pointer stays good while services holds the dashboard.
  analytics->SetChangeFeed(&dashboard->Feed());
  services.push_back(std::move(analytics));
  services.push_back(std::move(dashboard));
  services.push_back(std::make_unique<devserver::SocketPeer>());
  for (auto& s : services) s->AddOptions(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::string line = e.what();
    // Keeps a parse error of several lines on a single line of standard error.
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::cerr << line << '\n';
    return 2;
  }

  std::string error;
  devserver::RequestLog log;
  // Without --request-log the file stays closed, and Record returns without writing.
  if (!requestLog.empty() && !log.Open(requestLog, &error)) {
    std::cerr << error << '\n';
    return 2;
  }
  std::unique_ptr<devserver::TlsIdentity> tls;
  if (!tlsCert.empty() && !(tls = devserver::TlsIdentity::Make(tlsCert, &error))) {
    std::cerr << error << '\n';
    return 2;
  }
  std::unique_ptr<httplib::Server> owned;
  if (tls) {
    // This branch replaces BoundedServer, so the body limit and the handling of JSON errors are
    // set on the server here.
    owned = std::make_unique<httplib::SSLServer>(tls->Cert(), tls->Key());
    owned->set_payload_max_length(limits.bodyBytes);
    devserver::AnswerJsonErrorsWith400(*owned);
  } else {
    owned = std::make_unique<devserver::BoundedServer>(limits);
  }
  httplib::Server& server = *owned;
  for (auto& s : services) {
    // The first service that fails stops the start, before the port is bound.
    if (!s->Prepare(&error)) {
      std::cerr << error << '\n';
      return 2;
    }
    s->Mount(server);
  }
  // Without the library's SO_REUSEPORT: a second server on a port already taken must fail
  // instead of sharing the requests with the first one.
  server.set_socket_options([](socket_t sock) {
    // Lets a restarted server bind its port while connections of the previous run are still in
    // TIME_WAIT.
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  server.set_logger(
      [&log](const httplib::Request& req, const httplib::Response& res) { log.Record(req, res); });

  const char* host = "127.0.0.1";
  // Both ways of binding end in one value: the real port, or -1 on failure. With --port 0 the
  // system picks the port, so bound and not port is what gets printed below.
  int bound =
      port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "cannot listen on " << host << ':' << port
              << (port == 0 ? "" : " (the port is in use or not allowed)") << '\n';
    return 2;
  }
  // Null for the HTTPS server, which keeps its own backlog.
  if (auto* bounded = dynamic_cast<devserver::BoundedServer*>(&server)) bounded->WidenBacklog();
  // The first line tells whoever started us where to connect.
  std::printf("port %d\n", bound);
  // Standard output is buffered when it is a pipe, and the next call blocks; without the flush the
  // starting process would wait for the port line.
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
