// analytics-server: a local analytics server for developing against the kit.
//   analytics-server [--port 8787] [--app-data FILE] [--requests FILE] [--first-uid N]
//                    [--error-status S [--error-count N]] [--page DIR]
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/analytics-server/analytics_server.h"

// Fills the server options from the command line, starts the server and then blocks until it ends.
// An unreadable app data file or a failed start prints a reason and exits with 1.
int main(int argc, char** argv) {
  CLI::App app{"Local analytics server (127.0.0.1) speaking the kit's login and event protocol"};
  int port = 8787;
  std::string appDataFile;
  flushline::tools::AnalyticsServerOptions options;
  app.add_option("--port", port, "Port on 127.0.0.1 (0 picks a free one)");
  app.add_option("--app-data", appDataFile, "JSON object file sent as \"app_data\" on login");
  app.add_option("--requests", options.requestsFile, "File that gets every request as a JSON line");
  app.add_option("--first-uid", options.firstUid, "First user id handed out");
  app.add_option("--error-status", options.errorStatus, "Answer this HTTP status (400-599)");
  app.add_option("--error-count", options.errorCount, "For this many requests (-1: all)")
      ->default_val(-1);
  app.add_option("--page", options.pageDir, "Folder served as files under / on the same port");
  // The macro returns from main itself on a bad option or on --help, so nothing below runs then.
  CLI11_PARSE(app, argc, argv);
  if (!appDataFile.empty()) {
    std::ifstream in(appDataFile);
    if (!in) {
      std::cerr << "cannot read " << appDataFile << "\n";
      return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The text goes on unparsed; only the opening of the file is checked here.
    options.appData = text.str();
  }
  // The count defaults to -1, meaning all requests, so it must be cleared when no error status was
  // asked for.
  if (options.errorStatus == 0) options.errorCount = 0;
  std::string error;
  auto server = flushline::tools::AnalyticsServer::start(options, port, error);
  if (!server) {
    std::cerr << error << "\n";
    return 1;
  }
  // std::endl flushes, so a script reading the output gets the address before wait blocks.
  std::cout << "listening on " << server->baseUrl() << std::endl;
  server->wait();
  return 0;
}
