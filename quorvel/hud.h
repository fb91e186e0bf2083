// The heads-up display: the bar across the top with level name, money, wave countdown, live
// enemies, the selected tower and the lives; money and lives flash red when they change.
#pragma once

namespace quorvel {

void DrawAnzeige();

}  // namespace quorvel
