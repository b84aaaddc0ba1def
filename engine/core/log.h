#pragma once
// The engine log: info and warning lines to stdout, error lines to stderr, one line each.
// Tests install a sink to read what was logged.
#include <functional>
#include <string>
#include <string_view>

namespace fl {

enum class LogLevel { Info, Warning, Error };

namespace log {
/// Writes one engine log line (stdout).
void info(std::string_view line);
/// Writes one warning line (stdout).
void warning(std::string_view line);
/// Writes one error-log line (stderr).
void error(std::string_view line);

/// `text` when it has at most `maxBytes` bytes, else its first bytes (cut at a UTF-8 character
/// boundary) and "... (N bytes)": for logging outside data (answer bodies) of any size.
std::string excerpt(std::string_view text, size_t maxBytes = 300);

using Sink = std::function<void(LogLevel, std::string_view)>;
/// Replaces where lines go; an empty sink restores stdout/stderr. Returns the previous sink.
Sink setSink(Sink sink);
}  // namespace log

}  // namespace fl
