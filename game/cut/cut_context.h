#pragma once
// How the cut-mode components reach the level being played: its design number and the cut-mode
// controller, both through the in-game screen enabled last (GameUI::gameUI).

namespace flushline {

class PvEGameControl;

/// The design number of the level on the in-game screen; 0 (no level rule) without a screen.
int CurrentOriginLev();
/// The cut-mode controller of the game root, or null (with an error line).
PvEGameControl* CurrentPvEGameControl();

}  // namespace flushline
