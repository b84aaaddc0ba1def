#pragma once
// WebRequest: one HTTP GET or form POST, run by the web transport without blocking the frame.
//
//   auto request = WebRequest::postForm(url, {{"data", payload}});
//   co_await untilDone(request);
//   if (request->ok()) use(request->body()); else log(request->error());
//
// Trap: g++ 12 destroys a brace-initialised awaiter written inside the co_await expression twice,
// so `co_await WaitFor{request}` drops one reference too many and frees the request early;
// untilDone() returns the awaiter from a function, which is safe.
//
// The transfer starts when the request is created and completes on the main thread, in the
// input stage of a frame (WebRequestSystem). Dropping the last shared_ptr before it completes
// cancels it at once. A routine stopped mid-request lets go of it with its frame; the routine
// scheduler's own copy goes at the next routine stage. TLS peer and host names are
// verified; only http and https are allowed. Redirects are followed (at most 5) within the
// request's origin, to other origins only when its options allow, never from https to http.
// In the browser, which follows redirects by itself (XMLHttpRequest, under emscripten's fetch),
// an answer that came from where the request may not be led fails it ("redirect to URL not
// followed: another origin"). The page sees only where the chain ended, never its hops: the
// browser's limit of 20 redirects applies instead of 5, a refused redirect's request has already
// gone out, and a chain that leaves the origin and comes back is taken when the browser lets it
// through. It does only when the other origin's redirect and the final answer let any page read
// them (Access-Control-Allow-Origin; the answers after the other origin are read as a page of no
// origin): the game's own servers let no other page read theirs.
// A POST goes out at most once per request: it never rides on a kept-alive connection that
// could have died, which libcurl would answer by sending it again.
#include <memory>
#include <string>

#include "engine/net/form_encoding.h"
#include "engine/time/routine.h"

namespace fl {

class WebTransport;

struct WebRequestOptions {
  /// Seconds allowed to connect (name look-up and TLS handshake included). <= 0 means 10.
  float connectTimeout = 10;
  /// Seconds allowed for the whole transfer, connecting included. <= 0 (the default): no
  /// limit, a slow transfer that keeps moving runs to its end.
  float totalTimeout = 0;
  /// A transfer that moves fewer than `stallBytes` bytes in `stallSeconds` seconds (whole
  /// seconds, at least 1) is aborted as stalled. <= 0 means 30 s and 1024 bytes.
  float stallSeconds = 30;
  long stallBytes = 1024;
  /// The longest answer body taken, in bytes (after decompression); a longer one fails the
  /// request. 0 means the default of 4 MB.
  size_t maxBodyBytes = 4u << 20;
  /// Whether redirects may lead to another origin (scheme, host and port).
  bool crossOriginRedirects = false;
};

class WebRequest final : public WaitCondition {
 public:
  /// Starts a GET of `url` on the current transport (WebTransport::current()).
  static std::shared_ptr<WebRequest> get(std::string url, WebRequestOptions options = {});
  /// Starts a POST of `fields`, URL-encoded as UTF-8 in their order
  /// (Content-Type application/x-www-form-urlencoded).
  static std::shared_ptr<WebRequest> postForm(std::string url, const FormFields& fields,
                                              WebRequestOptions options = {});
  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  /// True once the transfer has finished, well or not.
  bool done() const override { return done_; }
  /// Done, no transport failure and an HTTP status below 400.
  bool ok() const { return done_ && error_.empty(); }
  /// The HTTP status of the answer; 0 while running or when no answer came.
  long statusCode() const { return status_; }
  /// The answer's body; empty unless ok().
  const std::string& body() const { return body_; }
  /// Why it failed ("HTTP 404", "Timeout was reached: ...", "stalled: ...", "answer longer
  /// than ..."); empty while running or when ok.
  const std::string& error() const { return error_; }
  const std::string& url() const { return url_; }
  /// "GET" or "POST".
  const char* method() const { return post_ ? "POST" : "GET"; }

  struct Transfer;  // the back end's state while running (opaque)

 private:
  friend class WebTransport;
  WebRequest(std::string url, bool post);
  static std::shared_ptr<WebRequest> start(std::string url, const std::string* form,
                                           WebRequestOptions options);
  /// Called by the transport when its back end reports the transfer finished with `code`
  /// (libcurl's result code; for a fetch one of fetch_transfer.h's codes).
  void completeTransfer(int code);
  /// Starts the transfer again at `location` after a redirect with `status`; false (with
  /// `why`) when it may not be followed.
  bool follow(const std::string& location, long status, std::string& why);
  void finish(long status, std::string error);
  void releaseTransfer();
  /// The back end's handle of the running transfer (a curl easy handle, an emscripten fetch),
  /// else null.
  void* transferHandle() const;

  std::string url_;
  std::string currentUrl_;  // where the last redirect led
  int redirects_ = 0;
  bool post_;
  bool done_ = false;
  long status_ = 0;
  std::string body_;
  std::string error_;
  std::unique_ptr<Transfer> transfer_;
};

/// The awaiter that resumes a routine once `request` is done.
WaitFor untilDone(const std::shared_ptr<WebRequest>& request);

}  // namespace fl
