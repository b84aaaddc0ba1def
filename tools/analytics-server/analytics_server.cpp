/*
 * Runs a small HTTP server on a background thread that records analytics requests and answers them
 * with JSON, and can serve a folder of files beside them. start checks the options, registers the
 * routes, binds the port and only then launches the thread, so problems reach the caller as an
 * error string. Protocol requests go through Impl::handle, which records, then may answer a forced
 * error, then builds the normal answer. One mutex covers the recorded requests, the id counter and
 * the error settings, which the library's worker threads share with the caller.
 */
#include "tools/analytics-server/analytics_server.h"

#include <httplib.h>

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "tools/analytics-server/gzip_files.h"

namespace flushline::tools {

using Json = nlohmann::ordered_json;

// Lives on the heap behind a unique_ptr, so the raw pointers captured by the route handlers stay
// valid for as long as the server object exists.
struct AnalyticsServer::Impl {
  AnalyticsServerOptions options;
  // Empty when no app data was given; login answers then have no "app_data" member at all.
  std::optional<Json> appData;
  httplib::Server server;
  int port = 0;
  std::thread thread;
  // Mutable so that the const method requests() can lock it.
  mutable std::mutex mutex;
  std::vector<ReceivedRequest> received;
  int nextUid = 1000;
  GzipFiles gzipFiles;

  // A served file of a type the HTTP library sends as it is (WebAssembly, the bundles' bytes)
  // goes gzipped to a client that accepts it, when that saves something.
  void compressFile(const httplib::Request& req, httplib::Response& res) {
    // Files of no known type (the bundles) are bytes, not text.
    if (!res.has_header("Content-Type")) res.set_header("Content-Type", "application/octet-stream");
    std::string type = res.get_header_value("Content-Type");
    // Other types are left alone here, since the HTTP library compresses the text ones itself.
    if (type != "application/wasm" && type != "application/octet-stream") return;
    // Set even when the plain bytes are sent, so that a cache never gives one client's encoding to
    // another that cannot read it.
    res.set_header("Vary", "Accept-Encoding");
    // A Range counts in bytes of the plain file, so a body cut to a range must not be replaced by
    // gzip data.
    if (res.body.empty() || req.has_header("Range") ||
        !acceptsGzip(req.get_header_value("Accept-Encoding")))
      return;
    // An empty result leaves the plain body and its headers as they are.
    if (auto gz = gzipFiles.compressed(req.path, res.body)) {
      res.body = *gz;
      res.set_header("Content-Encoding", "gzip");
    }
  }

  // The caller must hold the mutex: it protects the vector and also keeps lines from two requests
  // from mixing in the file.
  void record(const ReceivedRequest& r) {
    received.push_back(r);
    if (options.requestsFile.empty()) return;
    Json line;
    line["path"] = r.path;
    line["content_type"] = r.contentType;
    line["body"] = r.body;
    line["data"] = r.data;
    // The temporary stream opens, appends and closes within this statement, so a line can be read
    // from the file as soon as the request is answered. Bytes that are not valid UTF-8 are
    // replaced; by default dump would throw on them.
    std::ofstream(options.requestsFile, std::ios::app)
        << line.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
  }

  // True when this request gets an error answer instead.
  bool takeError(httplib::Response& res) {
    // A positive count goes down by one for each failed answer, so 2 fails two requests and lets
    // the third through. A negative count is never reduced and fails requests until the settings
    // change. Call with the mutex held.
    if (options.errorStatus == 0 || options.errorCount == 0) return false;
    if (options.errorCount > 0) --options.errorCount;
    res.status = options.errorStatus;
    res.set_content(R"({"code":-1,"msg":"told to fail"})", "application/json");
    return true;
  }

  void handle(const httplib::Request& req, httplib::Response& res, bool login) {
    std::lock_guard lock(mutex);
    ReceivedRequest r{req.path, req.get_header_value("Content-Type"), req.body,
                      req.get_param_value("data")};
    // Recording comes first, so requests that get a forced error or a bad-data answer are kept as
    // well.
    record(r);
    if (takeError(res)) return;
    // With exceptions turned off, bad JSON gives a discarded value, which the next check turns
    // into an answer with code 1 and not a server error.
    Json data = Json::parse(r.data, nullptr, false);
    Json answer;
    if (!req.has_param("data") || data.is_discarded() || !data.is_object()) {
      answer["code"] = 1;
      answer["msg"] = "the form field \"data\" must hold a JSON object";
    } else {
      answer["code"] = 0;
      answer["msg"] = "ok";
      if (login) {
        int uid = 0;
        // A uid that is absent or not an integer stays 0 and is treated like a new user.
        if (auto u = data.find("uid"); u != data.end() && u->is_number_integer())
          uid = u->get<int>();
        // With the counter at 1000, two new users get 1000 and 1001. A request that brings uid 7
        // keeps 7 and uses up no id.
        if (uid <= 0) uid = nextUid++;
        answer["data"]["uid"] = uid;
        if (appData) answer["app_data"] = *appData;
      }
    }
    res.set_content(answer.dump(), "application/json");
  }
};

AnalyticsServer::AnalyticsServer() : impl_(std::make_unique<Impl>()) {}

AnalyticsServer::~AnalyticsServer() {
  // The thread must be joined before Impl goes away, since destroying a joinable std::thread ends
  // the program.
  stop();
}

std::unique_ptr<AnalyticsServer> AnalyticsServer::start(AnalyticsServerOptions options, int port,
                                                        std::string& error) {
  // Each early return below destroys this object, whose destructor copes with a thread that was
  // never started.
  std::unique_ptr<AnalyticsServer> self(new AnalyticsServer());
  Impl& impl = *self->impl_;
  if (!options.appData.empty()) {
    Json app = Json::parse(options.appData, nullptr, false);
    if (app.is_discarded() || !app.is_object()) {
      error = "app data is not a JSON object";
      return nullptr;
    }
    impl.appData = std::move(app);
  }
  if (options.errorStatus != 0 && (options.errorStatus < 400 || options.errorStatus > 599)) {
    error = "error status must be 400 to 599";
    return nullptr;
  }
  impl.nextUid = options.firstUid;
  impl.options = std::move(options);
  Impl* p = &impl;
  impl.server.Post("/as/login/v2",
                   [p](const httplib::Request& q, httplib::Response& s) { p->handle(q, s, true); });
  for (const char* path : {"/ae/ad", "/ae/event", "/ae/glevel"})
    impl.server.Post(
        path, [p](const httplib::Request& q, httplib::Response& s) { p->handle(q, s, false); });
  impl.server.Post(
      "/control/errors", [self = self.get()](const httplib::Request& q, httplib::Response& s) {
        // A missing or non-numeric status reads as 0, which turns the errors off. Without a count
        // the errors go on until told otherwise. These control requests are not recorded, as they
        // bypass handle.
        int status = std::atoi(q.get_param_value("status").c_str());
        int count = q.has_param("count") ? std::atoi(q.get_param_value("count").c_str()) : -1;
        if (status != 0 && (status < 400 || status > 599)) {
          s.status = 400;
          s.set_content("status must be 0 or 400 to 599", "text/plain");
          return;
        }
        self->answerErrors(status, count);
        s.set_content("ok", "text/plain");
      });
  if (!impl.options.pageDir.empty()) {
    // Fails when the folder does not exist. Mounted files answer reads only, so the POST routes
    // above are not affected.
    if (!impl.server.set_mount_point("/", impl.options.pageDir)) {
      error = "cannot serve the folder " + impl.options.pageDir;
      return nullptr;
    }
    // compressFile compares against this exact type, so the two strings must stay the same.
    impl.server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    impl.server.set_file_extension_and_mimetype_mapping("json", "application/json");
    impl.server.set_file_request_handler(
        [p](const httplib::Request& q, httplib::Response& s) { p->compressFile(q, s); });
  }
  // Each connection closes after one answer, so an idle client does not hold a worker thread while
  // it waits for more.
  impl.server.set_keep_alive_max_count(1);
  // cpp-httplib would also set SO_REUSEPORT, which lets a second server listen on the same port
  // and take part of the traffic (handing out the same user ids again): address reuse only.
  impl.server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Port 0 lets the system choose a free port, and the chosen one is stored for port() and
  // baseUrl(). Binding before the thread starts lets a failure be returned from here.
  impl.port = port == 0 ? impl.server.bind_to_any_port("127.0.0.1")
                        : (impl.server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (impl.port <= 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(port) + " (is it in use?)";
    return nullptr;
  }
  // The thread stays in the accept loop until stop(). Waiting below until the loop runs means that
  // a caller who stops the server at once finds something to stop.
  impl.thread = std::thread([p] { p->server.listen_after_bind(); });
  while (!impl.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return self;
}

int AnalyticsServer::port() const {
  return impl_->port;
}

std::string AnalyticsServer::baseUrl() const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

void AnalyticsServer::answerErrors(int status, int count) {
  // Both fields change under one lock, so no request sees the new status with the old count.
  std::lock_guard lock(impl_->mutex);
  impl_->options.errorStatus = status;
  impl_->options.errorCount = count;
}

std::vector<ReceivedRequest> AnalyticsServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  // The copy is made while the lock is held, so the caller can read it as more requests arrive.
  return impl_->received;
}

void AnalyticsServer::wait() {
  // The joinable check lets wait() and a later stop(), or the destructor, follow each other
  // without joining twice.
  if (impl_->thread.joinable()) impl_->thread.join();
}

void AnalyticsServer::stop() {
  // Stopping must come before the join, because the thread returns only when the accept loop ends.
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace flushline::tools
