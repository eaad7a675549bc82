#!/bin/sh
# The layer check passes on the tree as it is and refuses each kind of violation planted in a
# copy of it, naming the file.
# Usage: check-layers-test.sh SOURCE_ROOT
src="$1"
check="$src/scripts/check-layers.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/bulwark-layers.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
for d in engine game backends app tools; do cp -R "$src/$d" "$work/$d"; done

failed=0
out=$("$check" "$work") || { echo "the tree as it is fails the check:"; echo "$out"; failed=1; }

# file to plant in | line planted | what the report must say
while IFS='|' read -r file line says; do
  [ -z "$file" ] && continue
  mkdir -p "$(dirname "$work/$file")"
  [ -f "$work/$file" ] && cp "$work/$file" "$work/saved"
  printf '%s\n' "$line" >> "$work/$file"
  out=$("$check" "$work"); rc=$?
  if [ $rc -ne 1 ] || ! echo "$out" | grep -F "$file" | grep -qF "$says"; then
    echo "not refused: $line in $file (status $rc)"; echo "$out"; failed=1
  fi
  if [ -f "$work/saved" ]; then mv "$work/saved" "$work/$file"; else rm -f "$work/$file"; fi
done <<'CASES'
game/foundation/Formulas.cpp|#include "game/progression/MapManager.h"|game/foundation (rank 0) may not include game/progression (rank 1)
game/audio_effects/TimeLife.cpp|#include "game/progression/MapManager.h"|game/audio_effects (rank 1) may not include game/progression (rank 1)
game/battle/Wave.cpp|#include "game/screens/Screen_Win.h"|game/battle (rank 3) may not include game/screens (rank 4)
game/battle/Wave.h|#  include <game/monetisation/AdCard.h>|game/battle (rank 3) may not include game/monetisation (rank 3)
game/ui/TheUIManager.cpp|#include "game/scenes/Scenes.h"|game/ui (rank 2) may not include game/scenes (rank 5)
game/screens/Board.cpp|#include "game/nowhere/Thing.h"|game/nowhere has no rank
game/extra/Thing.cpp|#include "game/foundation/Formulas.h"|folder game/extra has no rank
game/screens/Board.cpp|#include "tools/TempDir.h"|the game includes no back end, tool or app header
game/scenes/Scenes.cpp|#include "app/CommandLine.h"|the game includes no back end, tool or app header
game/scenes/Scenes.cpp|#include "sdl/SdlWindow.h"|the game includes no back end, tool or app header
engine/src/Input.cpp|#include "game/foundation/Event.h"|the engine includes nothing above it
engine/include/engine/Input.h|#include "tools/TempDir.h"|the engine includes nothing above it
backends/headless/HeadlessBackend.cpp|#include "game/battle/Wave.h"|a back end includes no game, tool or app header
backends/sdl/SdlWindow.cpp|#include "app/WindowGame.h"|a back end includes no game, tool or app header
app/main.cpp|#include <SDL.h>|SDL headers belong to backends/sdl
game/scenes/Scenes.cpp|#include <SDL2/SDL_image.h>|SDL headers belong to backends/sdl
backends/headless/HeadlessBackend.cpp|#include <SDL_mixer.h>|SDL headers belong to backends/sdl
tools/Bots.cpp|#include "SDL.h"|SDL headers belong to backends/sdl
CASES
exit $failed
