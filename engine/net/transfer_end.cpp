/*
 * Fills in a request's limits before its transfer and afterwards words the outcome from those same
 * limits; an empty error means success.
 */
#include "engine/net/transfer_end.h"

#include <algorithm>
#include <cmath>

#include "engine/net/web_request.h"

namespace fl {
namespace {
constexpr float kDefaultConnectSeconds = 10;
constexpr long kDefaultStallSeconds = 30;
constexpr long kDefaultStallBytes = 1024;
constexpr size_t kDefaultMaxBodyBytes = 4u << 20;

// Adding a half before the cast rounds positive times to the nearest millisecond: 0.0126 s gives
// 13.
long milliseconds(float seconds) {
  return static_cast<long>(seconds * 1000.0f + 0.5f);
}
}  // namespace

TransferLimits transferLimits(const WebRequestOptions& options) {
  TransferLimits limits;
  limits.maxBodyBytes = options.maxBodyBytes > 0 ? options.maxBodyBytes : kDefaultMaxBodyBytes;
  bool ownStall = options.stallSeconds > 0;
  limits.stallSeconds =
      ownStall ? std::max(1L, std::lround(options.stallSeconds)) : kDefaultStallSeconds;
  // A request's own stallBytes counts only beside a positive stallSeconds: 50 bytes with 0 seconds
  // gives 1024 bytes in 30 s.
  limits.stallBytes = ownStall && options.stallBytes > 0 ? options.stallBytes : kDefaultStallBytes;
  limits.connectMilliseconds =
      milliseconds(options.connectTimeout > 0 ? options.connectTimeout : kDefaultConnectSeconds);
  limits.totalMilliseconds = options.totalTimeout > 0 ? milliseconds(options.totalTimeout) : 0;
  return limits;
}

TransferAnswer answerOf(const TransferEnd& end, const TransferLimits& limits) {
  using Cut = TransferEnd::Cut;
  if (end.cut == Cut::Failed)
    return {0, end.failure.empty() ? std::string("transfer failed") : end.failure};
  // The size is tested as well as the cut, so a body taken whole but over the limit still fails;
  // exactly maxBodyBytes passes.
  if (end.cut == Cut::TooLong || end.bodyBytes > limits.maxBodyBytes)
    return {end.status, "answer longer than " + std::to_string(limits.maxBodyBytes) + " bytes"};
  if (end.cut == Cut::Stalled)
    return {end.status, "stalled: less than " + std::to_string(limits.stallBytes) + " bytes in " +
                            std::to_string(limits.stallSeconds) + " s"};
  if (end.status <= 0) return {0, "no answer from the server"};
  // Statuses from 1 to 399 carry no error, so a 304 counts as success.
  if (end.status >= 400) return {end.status, "HTTP " + std::to_string(end.status)};
  return {end.status, {}};
}

}  // namespace fl
