/*
 * Decides whether a client takes gzip and makes the compressed bytes to send. acceptsGzip works
 * from the header value alone, while GzipFiles::compressed calls gzipOf and remembers the outcome
 * per path, so the two halves share no state. The remembered outcomes sit in a map guarded by a
 * mutex.
 */
#include "tools/analytics-server/gzip_files.h"

#include <zlib.h>

#include <cctype>
#include <cstdlib>

namespace flushline::tools {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The q value of one coding's parameters ("q=0.5"); 1 when absent.
double qualityOf(std::string_view params) {
  while (!params.empty()) {
    size_t semi = params.find(';');
    std::string_view p = trimmed(params.substr(0, semi));
    params = semi == std::string_view::npos ? std::string_view() : params.substr(semi + 1);
    // Text that strtod cannot read counts as 0, so "q=x" refuses the coding just as "q=0" does.
    if (p.size() >= 2 && (p[0] == 'q' || p[0] == 'Q') && p[1] == '=')
      return std::strtod(std::string(p.substr(2)).c_str(), nullptr);
  }
  return 1;
}

}  // namespace

std::string gzipOf(std::string_view data) {
  z_stream z{};
  // 15 window bits plus 16: a gzip header and trailer instead of zlib's.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return {};
  // deflateBound gives the worst-case size for this stream, so a single Z_FINISH call can
  // complete; the string is cut to total_out afterwards.
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  // A gzip stream has at least its header, so an empty string can only mean failure.
  return rc == Z_STREAM_END ? out : std::string();
}

bool acceptsGzip(std::string_view acceptEncoding) {
  bool star = false, gzip = false, gzipRefused = false;
  while (!acceptEncoding.empty()) {
    size_t comma = acceptEncoding.find(',');
    std::string_view coding = acceptEncoding.substr(0, comma);
    acceptEncoding =
        comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
    size_t semi = coding.find(';');
    std::string_view name = trimmed(coding.substr(0, semi));
    double q = semi == std::string_view::npos ? 1 : qualityOf(coding.substr(semi + 1));
    if (equalsIgnoringCase(name, "gzip") || equalsIgnoringCase(name, "x-gzip")) {
      (q > 0 ? gzip : gzipRefused) = true;
    } else if (name == "*" && q > 0) {
      star = true;
    }
  }
  // A refusal by name outranks the wildcard: "gzip;q=0, *" sets both gzipRefused and star and
  // gives false.
  return gzip || (star && !gzipRefused);
}

std::shared_ptr<const std::string> GzipFiles::compressed(const std::string& path,
                                                         const std::string& body) {
  // Held while compressing too, so two requests for the same new file do not both do the work.
  std::lock_guard lock(mutex_);
  auto found = entries_.find(path);
  if (found != entries_.end() && found->second.body == body) return found->second.gzip;
  Entry entry{body, nullptr};
  std::string gz = gzipOf(body);
  // For a 1000-byte body the limit is 1000 - 20, so a 980-byte result is kept and a 981-byte one
  // is not.
  if (!gz.empty() && gz.size() <= body.size() - body.size() / 50)
    entry.gzip = std::make_shared<const std::string>(std::move(gz));
  auto answer = entry.gzip;
  // A null result is stored as well, which spares a poorly compressing file another attempt until
  // its body changes.
  entries_[path] = std::move(entry);
  return answer;
}

}  // namespace flushline::tools
