#pragma once
// The web build's finished fetches, noted by the browser's callbacks (between frames) and taken
// by the transport's poll (in a frame's input stage). Private to engine/net's web back end.
#include <optional>

namespace fl::fetch_outcomes {

/// Notes that the transfer `fetch` ended, well (`succeeded`) or not.
void note(const void* fetch, bool succeeded);
/// How `fetch` ended, once; null while it runs.
std::optional<bool> take(const void* fetch);
/// Drops what is noted of `fetch` (after closing it: its address may be handed out again).
void forget(const void* fetch);

}  // namespace fl::fetch_outcomes
