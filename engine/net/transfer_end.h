#pragma once
// What a finished transfer means for its request, the same on both back ends (libcurl on the
// desktop, the browser's Fetch API on the web): the back end says how the transfer ended, this
// decides what the request reports. Also the limits a request's options give its transfer.
// Private to engine/net.
#include <cstddef>
#include <string>

namespace fl {

struct WebRequestOptions;

/// A request's options with the defaults filled in.
struct TransferLimits {
  /// The longest answer body taken, in bytes.
  size_t maxBodyBytes = 0;
  /// Fewer than `stallBytes` bytes in `stallSeconds` (whole seconds, at least 1) is a stall.
  long stallBytes = 0;
  long stallSeconds = 0;
  /// Time allowed to connect; and for the whole transfer, 0 when it has no limit.
  long connectMilliseconds = 0;
  long totalMilliseconds = 0;
};

TransferLimits transferLimits(const WebRequestOptions& options);

/// How a transfer ended, as its back end saw it.
struct TransferEnd {
  /// Why the transfer stopped before its answer was taken whole; None when it was.
  enum class Cut { None, TooLong, Stalled, Failed };
  Cut cut = Cut::None;
  /// The back end's words for a Failed transfer ("Couldn't connect to server: ...").
  std::string failure;
  /// The answer's HTTP status; 0 when none came.
  long status = 0;
  /// Bytes of the answer's body taken.
  size_t bodyBytes = 0;
};

/// What the request reports: the status and why it failed ("answer longer than 4194304 bytes",
/// "stalled: less than 1024 bytes in 30 s", the back end's failure, "no answer from the
/// server", "HTTP 404"). The body is kept only when the error is empty. A failed transfer
/// reports status 0: whatever part of an answer came is not one.
struct TransferAnswer {
  long status = 0;
  std::string error;
};

TransferAnswer answerOf(const TransferEnd& end, const TransferLimits& limits);

}  // namespace fl
