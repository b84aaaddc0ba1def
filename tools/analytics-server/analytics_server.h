#pragma once
// AnalyticsServer: a local stand-in for the publisher's analytics server, for tests and for
// anyone developing against the kit. It speaks the login ("as/login/v2") and event ("ae/ad",
// "ae/event", "ae/glevel") protocol: a POST of one form field "data" holding a JSON object.
//
// Login answers {"code":0,"msg":"ok","data":{"uid":N},"app_data":{...}}: a request with a
// positive "uid" keeps it, others get the next id. Events answer {"code":0,"msg":"ok"}. A
// "data" field that is missing or not a JSON object answers {"code":1,"msg":...}. Every
// request is kept and, when a file is given, appended to it as one JSON line
// {"path","content_type","body","data"}. It can be told to answer errors: an HTTP status for
// the next N requests (the options, or POST /control/errors with status and count). Binds to
// 127.0.0.1 only. It can also serve a folder of files (a web page) on the same port: text
// (.js, .html, .json) and the WebAssembly module and bundles go gzipped to a client that takes
// gzip (gzip_files.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace flushline::tools {

struct AnalyticsServerOptions {
  /// The "app_data" object of login answers as JSON text; empty leaves it out.
  std::string appData;
  /// The first user id handed out.
  int firstUid = 1000;
  /// File that gets every request as a JSON line; empty keeps them in memory only.
  std::string requestsFile;
  /// Status (400..599) to answer instead, for the first errorCount requests (-1: all).
  int errorStatus = 0;
  int errorCount = 0;
  /// Folder served as plain files under "/" beside the protocol (a web build's page and its
  /// bundles, so page and analytics share one origin); empty serves no files.
  std::string pageDir;
};

/// One received request.
struct ReceivedRequest {
  std::string path;
  std::string contentType;
  /// The raw body as sent.
  std::string body;
  /// The decoded "data" field ("" when absent).
  std::string data;
};

class AnalyticsServer {
 public:
  /// Null, with the reason in `error`, when app data is not a JSON object or the port cannot
  /// be bound.
  static std::unique_ptr<AnalyticsServer> start(AnalyticsServerOptions options, int port,
                                                std::string& error);
  ~AnalyticsServer();
  AnalyticsServer(const AnalyticsServer&) = delete;
  AnalyticsServer& operator=(const AnalyticsServer&) = delete;

  int port() const;
  /// "http://127.0.0.1:<port>/": the kit's base address for this server.
  std::string baseUrl() const;
  /// Answers `status` to the next `count` requests (-1: all until told otherwise; 0 stops).
  void answerErrors(int status, int count);
  /// Every request so far, in arrival order (thread-safe copy).
  std::vector<ReceivedRequest> requests() const;
  /// Blocks until the accept loop ends (the command's main).
  void wait();
  void stop();

 private:
  AnalyticsServer();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace flushline::tools
