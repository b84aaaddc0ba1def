#pragma once
// The product the app builds: its name (window title, device brand of the simulated hosts) and
// the folder name of its data (<prefix>/share/<folder>, the per-user <XDG data home>/<folder>).
namespace fl::app {
inline constexpr const char* kProductName = "Flushline";
inline constexpr const char* kProductFolder = "flushline";
}  // namespace fl::app
