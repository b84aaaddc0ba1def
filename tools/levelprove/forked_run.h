#pragma once
// Playing many attempts at one level without booting the game for each: the game is booted
// once, and every attempt runs in a copy of the process forked from it, so each starts from
// the very state a fresh boot leaves and none sees what another did.
#include <functional>
#include <optional>
#include <string>

namespace flushline::levelprove {

/// Runs `body` in a forked copy of this process and returns the text it gave back; empty when
/// the copy could not be made or did not finish (it crashed or was killed), with one error line.
/// The copy ends without running exit handlers or destructors, so it leaves the parent's
/// files and folders as they are.
std::optional<std::string> RunForked(const std::function<std::string()>& body);

}  // namespace flushline::levelprove
