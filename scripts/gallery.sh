#!/bin/sh
# Redraws the picture gallery in docs/screens/ at 1280x720: every scene, every popup, one battle
# per world and the staged battle moments of scripts/gallery/. Builds the game first if needed;
# the staged moments need a window, so a private Xvfb is started for them.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bulwark="$root/build/app/bulwark"
out="$root/docs/screens"
size=1280x720

if [ ! -x "$bulwark" ]; then
    (cd "$root" && cmake --preset default && cmake --build build -j "${JOBS:-8}" --target bulwark)
fi
mkdir -p "$out"

work=$(mktemp -d "${TMPDIR:-/tmp}/bulwark-gallery-XXXXXX")
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

shot() {  # shot FILE SCENE [ARGS...]
    file=$1
    shift
    "$bulwark" shot "$@" --size "$size" --out "$out/$file" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
    echo "$file"
}

for scene in Slash Menu WorldSelection LevelSelection; do
    shot "scene-$scene.png" "$scene" world=1 level=1
done
# Level 2: the first level opens with its tutorial, which has its own picture below.
shot scene-Gameplay.png Gameplay world=1 level=2

# Battle popups over the battle, the others over the world selection where the game opens them.
for popup in shop_in_gameplay pause gameover win tutorial; do
    shot "popup-$popup.png" Gameplay --popup "$popup" world=1 level=1
done
for popup in shop_iap setting spin rewarded_video daily_gift success about_us reset_game rate_us encyclopedia; do
    shot "popup-$popup.png" WorldSelection --popup "$popup"
done

# The window runs need an X server of their own.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
tries=0
while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "gallery: Xvfb did not start" >&2
        exit 1
    fi
    sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY

for script in "$root"/scripts/gallery/*.bwk; do
    data="$work/data-$(basename "$script" .bwk)"
    mkdir -p "$data"
    # A script may name its own seed ("# seed N"): the battle's ground is drawn at random, and the
    # four world battles each come up on a different one.
    seed=$(sed -n 's/^# seed \([0-9][0-9]*\)$/\1/p' "$script" | head -n 1)
    (cd "$out" && "$bulwark" script "$script" --data-dir "$data" --seed "${seed:-7}" --window --size "$size" >"$work/log" 2>&1) || { cat "$work/log" >&2; exit 1; }
    sed -n 's/^shot //p' "$script"
done

# A battle the game recorded, played again in a window (at its own pace, about twenty seconds):
# its last frame. The battle is left unfinished, so the replay plays its recorded frames.
mkdir -p "$work/data-replay"
printf '%s\n' "start Gameplay world=1 level=2 difficulty=easy" "tap-at PlayerPos_1" "click buBuy_soldier_normal" \
    "tap-at PlayerPos_2" "click buBuy_soldier_normal" "click m_buStartGame" "click m_buFastSpeed" "wait 20" >"$work/replay.bwk"
"$bulwark" script "$work/replay.bwk" --data-dir "$work/data-replay" --seed 7 --window --size "$size" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
"$bulwark" replay "$work"/data-replay/replays/*.replay --window --out "$out/replay-window.png" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
echo replay-window.png
