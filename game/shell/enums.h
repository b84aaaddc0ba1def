#pragma once
// The game's enumerations; stored and compared as these integers.

namespace flushline {

enum class GameMode { pvp = 0, pve = 1 };  // draw-path mode, cut mode
enum class Language { Chinese = 0, English = 1 };
enum class RunPlatform { Android = 0, WeChatSmallGame = 1 };
enum class TrueGame { dashHall = 0, maroonKite = 1 };  // which product build: picks ad slots
enum class LogoName { velvetOwl = 0, maroonKite = 1, amberFox = 2 };  // the main-menu logo

}  // namespace flushline
