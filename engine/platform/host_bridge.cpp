/*
 * Keeps host classes by name in a process-wide map and carries messages from the host to
 * components. Calls out go through bind, which finds only what install has put there; sendMessage
 * offers a message to the components of one active node.
 */
#include "engine/platform/host_bridge.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace fl::host_bridge {
namespace {
// std::less<> lets bind search by string_view without building a string.
std::map<std::string, std::shared_ptr<HostClass>, std::less<>>& classes() {
  static std::map<std::string, std::shared_ptr<HostClass>, std::less<>> map;
  return map;
}
}  // namespace

void install(std::string className, std::shared_ptr<HostClass> host) {
  if (host)
    classes()[std::move(className)] = std::move(host);
  else
    classes().erase(className);
}

std::shared_ptr<HostClass> bind(std::string_view className) {
  auto it = classes().find(className);
  if (it == classes().end()) {
    log::error("Host class not found: " + std::string(className));
    return nullptr;
  }
  // The caller shares ownership, so its host stays alive even if install later replaces or removes
  // it.
  return it->second;
}

bool sendMessage(std::string_view nodePath, std::string_view method, const std::string& argument) {
  Node* node = Node::findActive(nodePath);
  if (!node) {
    log::error("Host message " + std::string(method) + ": no active node " + std::string(nodePath));
    return false;
  }
  bool taken = false;
  // Snapshot: a receiver may add or remove components while it handles the message.
  std::vector<Ref<Component>> targets;
  for (auto& c : node->components()) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    // A null pointer casts to null, so empty refs and components that are no receivers are both
    // skipped.
    auto* receiver = dynamic_cast<HostMessageReceiver*>(ref.get());
    if (receiver && receiver->receiveHostMessage(method, argument)) taken = true;
  }
  if (!taken)
    log::error("Host message " + std::string(method) + ": node " + std::string(nodePath) +
               " has no such method");
  return taken;
}

}  // namespace fl::host_bridge
