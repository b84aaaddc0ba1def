/*
 * Encrypts or decrypts one text given on the command line, using ciphers set up from a settings
 * file. Arguments are checked before the file is opened, and the loaded settings are cleared as
 * soon as the single operation is done.
 */
#include "tools/kit-aes/kit_aes_command.h"

#include <sys/stat.h>

#include <ostream>

#include "engine/core/log.h"
#include "kit/core/lm_aes_utils.h"

namespace flushline::tools {

namespace {
const char* kUsage = "usage: kit-aes --settings FILE (encrypt|decrypt) TEXT";
}

int runKitAes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string settings, mode, text;
  bool haveText = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--settings" && i + 1 < args.size()) {
      settings = args[++i];
    } else if (mode.empty() && (args[i] == "encrypt" || args[i] == "decrypt")) {
      // Later words are not taken as a mode, so "encrypt decrypt" encrypts the text "decrypt".
      mode = args[i];
    } else if (!mode.empty() && !haveText) {
      text = args[i];
      // A separate flag, because an empty text is valid input.
      haveText = true;
    } else {
      err << kUsage << "\n";
      return 2;
    }
  }
  if (settings.empty() || mode.empty() || !haveText) {
    err << kUsage << "\n";
    return 2;
  }
  struct stat st {};
  // The mask 077 covers the group and other permission bits; a match only warns.
  if (stat(settings.c_str(), &st) == 0 && (st.st_mode & 077))
    err << "warning: " << settings << " is readable by other users; keep it 0600\n";
  auto previous =
      fl::log::setSink([&err](fl::LogLevel, std::string_view line) { err << line << "\n"; });
  bool loaded = kit::LmAESUtils::loadSettingsFile(settings);
  // The temporary sink refers to err, so it is removed right after loading.
  fl::log::setSink(std::move(previous));
  if (!loaded) return 1;
  auto result = mode == "encrypt" ? kit::LmAESUtils::AESEncrypt(std::string_view(text))
                                  : kit::LmAESUtils::AESDecrypt(std::string_view(text));
  kit::LmAESUtils::clearSettings();
  if (!result.ok()) {
    err << mode << " failed: " << result.error << "\n";
    return 1;
  }
  out << *result.value << "\n";
  return 0;
}

}  // namespace flushline::tools
