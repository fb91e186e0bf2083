// Double-clicks across a change of page: the second press of a double-click whose first press
// changed what the player sees (a menu page, the start of a level, the pause overlay) is not
// heard. It would act on whatever the first press brought up: on "Level1" it bought a turret
// under the pointer in the level's first frames. A page that a key changes is the player's own
// doing: the next press is heard, whichever run of clicks it belongs to.
#pragma once

namespace quorvel {

// Once, before the display opens: puts the filter in front of the polled input.
void WatchClickRuns();
// The press read this frame changed the page: further presses of its run of quick clicks are
// dropped, up to the next press that starts a run of its own.
void EndClickRun();
// A key changed the page: a run ended before it no longer drops anything.
void KeyChangedPage();

}  // namespace quorvel
