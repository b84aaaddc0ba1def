#pragma once
// kit-aes: encrypts or decrypts one text with a deployment's cipher settings file, for
// operators who check payloads. The settings' values are never printed.
#include <iosfwd>
#include <string>
#include <vector>

namespace flushline::tools {

/// Runs `kit-aes --settings FILE (encrypt|decrypt) TEXT`; writes the result line to `out` and
/// errors to `err`. Returns the exit code: 0 done, 1 refused input, 2 bad usage.
int runKitAes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace flushline::tools
