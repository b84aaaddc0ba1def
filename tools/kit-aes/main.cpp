// kit-aes --settings FILE (encrypt|decrypt) TEXT
#include <iostream>

#include "tools/kit-aes/kit_aes_command.h"

// Skips the program name; the returned number becomes the exit code.
int main(int argc, char** argv) {
  return flushline::tools::runKitAes(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                     std::cerr);
}
