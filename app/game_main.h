#pragma once
// The game's main(): options, the data folder, the component types, the runner. A program that
// plays scenes of its own (the demo scene of the runner's tests) passes the registration of its
// extra component types.

namespace fl::app {

/// Runs the game as `flushline argv...` does and returns its exit code; `registerMore`, when
/// given, registers more component types after the game's.
int gameMain(int argc, char** argv, void (*registerMore)() = nullptr);

}  // namespace fl::app
