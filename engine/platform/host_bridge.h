#pragma once
// The host bridge: classes of the platform host (a device's Java class, a web page's script)
// whose static methods the app calls by the class's and the method's names with text
// arguments, and the text messages the host sends back to a node's components by method name.
//
//   auto host = host_bridge::bind("org.example.Host");     // null (error logged) if none
//   if (host) host->call("showInterstitial", {});
//   host_bridge::sendMessage("Receiver", "onResult", R"({"code":1})");
//
// A real device binds its host classes; desktop runs and tests install simulated ones. Main
// thread only: the host's messages are delivered on it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

/// A host class: static methods called by name.
class HostClass {
 public:
  virtual ~HostClass() = default;
  /// Calls `method` with its arguments in order (numbers in their decimal text); returns the
  /// method's text result, empty for a method that returns nothing.
  virtual std::string call(std::string_view method, const std::vector<std::string>& args) = 0;
};

/// A component that takes host messages: returns false for a method it does not have.
class HostMessageReceiver {
 public:
  virtual ~HostMessageReceiver() = default;
  virtual bool receiveHostMessage(std::string_view method, const std::string& argument) = 0;
};

namespace host_bridge {
/// Makes `host` answer for the class `className`; a null host removes it.
void install(std::string className, std::shared_ptr<HostClass> host);
/// The host class of that name, or null with an error line when none is installed (no bridge).
std::shared_ptr<HostClass> bind(std::string_view className);
/// Host to app: calls `method` with `argument` on every HostMessageReceiver of the active
/// node found at `nodePath` (Node::findActive). False, with an error line, when no node or no
/// component took it.
bool sendMessage(std::string_view nodePath, std::string_view method, const std::string& argument);
}  // namespace host_bridge

}  // namespace fl
