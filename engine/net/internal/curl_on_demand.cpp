// libcurl's entry points that the web transport calls, each forwarding to the library, which is
// opened the first time one of them runs. The program does not link libcurl, so a run that
// never sends a request (the game with the service kit off) does not load it and the twenty
// libraries behind it (TLS, Kerberos, LDAP, SSH, ...). Without the library every call fails
// with curl's own error value, after one error line.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "engine/core/shared_library.h"

// libcurl declares its two functions with a "..." after an enum parameter (CURLoption,
// CURLINFO), which clang flags for va_start because an enum argument is promoted to int; that
// is how libcurl itself reads them, and every ABI the game builds for passes such an enum as
// an int, so the warning is off for this file only.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wvarargs"
#endif

static_assert(LIBCURL_VERSION_MAJOR == 7 || LIBCURL_VERSION_MAJOR == 8,
              "libcurl 7 and 8 have the run-time name libcurl.so.4");

namespace {
fl::SharedLibrary& curl() {
  static fl::SharedLibrary library("libcurl.so.4");
  return library;
}
}  // namespace

// Each looks its function up once; the one with the declared type of the header.
#define FL_CURL_FUNCTION(name) static auto* const real = curl().function<decltype(::name)>(#name)

extern "C" {

CURLcode curl_global_init(long flags) {
  FL_CURL_FUNCTION(curl_global_init);
  return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
  FL_CURL_FUNCTION(curl_easy_init);
  return real ? real() : nullptr;
}

CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  FL_CURL_FUNCTION(curl_easy_setopt);
  if (!real) return CURLE_FAILED_INIT;
  // The option's number says the type of its one value, as libcurl reads it.
  va_list args;
  va_start(args, option);
  CURLcode rc;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    rc = real(handle, option, va_arg(args, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    rc = real(handle, option, va_arg(args, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    rc = real(handle, option, va_arg(args, void (*)(void)));
  } else if (option < CURLOPTTYPE_BLOB) {
    rc = real(handle, option, va_arg(args, curl_off_t));
  } else {
    rc = real(handle, option, va_arg(args, void*));
  }
  va_end(args);
  return rc;
}

CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  FL_CURL_FUNCTION(curl_easy_getinfo);
  if (!real) return CURLE_FAILED_INIT;
  va_list args;
  va_start(args, info);
  CURLcode rc = real(handle, info, va_arg(args, void*));  // always where to write the answer
  va_end(args);
  return rc;
}

void curl_easy_cleanup(CURL* handle) {
  FL_CURL_FUNCTION(curl_easy_cleanup);
  if (real) real(handle);
}

const char* curl_easy_strerror(CURLcode code) {
  FL_CURL_FUNCTION(curl_easy_strerror);
  return real ? real(code) : "libcurl is not loaded";
}

CURLM* curl_multi_init(void) {
  FL_CURL_FUNCTION(curl_multi_init);
  return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
  FL_CURL_FUNCTION(curl_multi_cleanup);
  return real ? real(multi) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  FL_CURL_FUNCTION(curl_multi_add_handle);
  return real ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  FL_CURL_FUNCTION(curl_multi_remove_handle);
  return real ? real(multi, handle) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  FL_CURL_FUNCTION(curl_multi_perform);
  if (!real && running) *running = 0;
  return real ? real(multi, running) : CURLM_INTERNAL_ERROR;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra[], unsigned int count,
                          int timeoutMs, int* numfds) {
  FL_CURL_FUNCTION(curl_multi_poll);
  if (!real && numfds) *numfds = 0;
  return real ? real(multi, extra, count, timeoutMs, numfds) : CURLM_INTERNAL_ERROR;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
  FL_CURL_FUNCTION(curl_multi_info_read);
  if (!real && queued) *queued = 0;
  return real ? real(multi, queued) : nullptr;
}

const char* curl_multi_strerror(CURLMcode code) {
  FL_CURL_FUNCTION(curl_multi_strerror);
  return real ? real(code) : "libcurl is not loaded";
}

CURLU* curl_url(void) {
  FL_CURL_FUNCTION(curl_url);
  return real ? real() : nullptr;
}

void curl_url_cleanup(CURLU* url) {
  FL_CURL_FUNCTION(curl_url_cleanup);
  if (real) real(url);
}

CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* content, unsigned int flags) {
  FL_CURL_FUNCTION(curl_url_set);
  return real ? real(url, part, content, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** content, unsigned int flags) {
  FL_CURL_FUNCTION(curl_url_get);
  if (!real && content) *content = nullptr;
  return real ? real(url, part, content, flags) : CURLUE_OUT_OF_MEMORY;
}

void curl_free(void* p) {
  FL_CURL_FUNCTION(curl_free);
  if (real) real(p);
}

}  // extern "C"
