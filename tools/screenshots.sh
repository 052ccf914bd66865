#!/usr/bin/env bash
# Renders docs/screenshots/: one picture of every level in play, of the moments a newcomer meets
# (first frame, edge pointer, tour, the line building a robot, a battle, a death) and of each menu, from
# the real program in a window (on a virtual display, Xvfb, when DISPLAY is unset).
#
#   tools/screenshots.sh            # after `make` (or `make build-game`)
#   tools/screenshots.sh OUT_DIR    # somewhere else
#
# MECHLINE_BIN names another program (default build/release/app/mechline). Each picture is a
# scripted run: an input timeline reaches the level (winning the ones before it through the
# debug operation, so the header shows the level's number), then places the player; the
# frames step by a fixed time, so a picture shows the same moment on every machine.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs/screenshots}"
bin="${MECHLINE_BIN:-$root/build/release/app/mechline}"
jobs="${MECHLINE_SHOT_JOBS:-4}"

if [[ ! -x "$bin" ]]; then
    echo "screenshots: no program at $bin (run make first, or set MECHLINE_BIN)" >&2
    exit 1
fi
display=()
if [[ -z "${DISPLAY:-}" ]]; then
    if ! command -v xvfb-run >/dev/null; then
        echo "screenshots: no display and no xvfb-run (install xvfb and xauth: tools/setup.sh)" >&2
        exit 1
    fi
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

frame=0.033333  # simulated seconds per frame: 30 steps a simulated second
add() { awk -v a="$1" -v b="$2" 'BEGIN { print a + b }'; }
tap() { printf '{"t":%s,"pointer":"down","x":270,"y":300},{"t":%s,"pointer":"up","x":270,"y":300},\n' "$1" "$(add $1 0.04)"; }
cmd() { printf '{"t":%s,"command":"%s"},\n' "$1" "$2"; }
key() { printf '{"t":%s,"key":"down","name":"%s"},{"t":%s,"key":"up","name":"%s"},\n' "$1" "$2" "$(add $1 0.04)" "$2"; }

# Plays from the first level and wins `skip` levels, then starts the next one; prints the time
# at which that level is in play.
reach() {
    local skip=$1 t=0.3 i
    tap "$t" >>"$timeline"
    for ((i = 0; i < skip; ++i)); do
        # The second tutorial opens with a 12-second camera tour; it is won after the tour, so
        # that every later picture keeps its simulated moment.
        if ((i == 1)); then t=$(add $t 13); fi
        cmd "$(add $t 0.5)" "call LevelManager.Debug_LevelComplete" >>"$timeline"
        cmd "$(add $t 1.2)" "click Canvas/Menu_Success/Btn_Continue" >>"$timeline"
        t=$(add $t 1.7)
        tap "$t" >>"$timeline"
    done
    echo "$(add $t 0.5)"
}

# shot NAME AT EXEC: renders the timeline built in $timeline into $out/NAME.png at AT seconds.
shot() {
    local name=$1 at=$2 exec=()
    [[ -n $3 ]] && exec=(--exec "$3")
    local file="$work/$name.json"
    { echo '['; sed '$ s/,$//' "$timeline"; echo ']'; } >"$file"
    (
        "${display[@]}" "$bin" --data-dir "$work/data-$name" --seed 1 --frame-time "$frame" \
            --input "$file" "${exec[@]}" --screenshot "$out/$name.png" --at "$at" \
            >"$work/$name.log" 2>&1 || {
            echo "screenshots: $name failed:" >&2
            tail -5 "$work/$name.log" >&2
            touch "$work/failed"
            exit 1
        }
        echo "  $out/$name.png"
    ) &
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
}

# The levels in play order: tutorials, ordered, then each random level on its own in the random
# list (the level after the ordered ones is then that one).
levels=(Tutorial_01 Tutorial_02 Level_01 Level_02 Level_03 Random_A Random_B Random_C)
for i in "${!levels[@]}"; do
    level=${levels[$i]}
    timeline="$work/$level.tl"
    : >"$timeline"
    exec=""
    skip=$i
    if [[ $level == Random_* ]]; then
        exec="set LevelManager.randomLevels [\"levels/$level.json\"]"
    fi
    t=$(reach "$skip")
    case $level in
        Tutorial_01)
            # The first step: the arrow over the head zone, the player paying into it.
            cmd "$t" "teleport Player 8.5 0 64.6" >>"$timeline"
            at=$(add $t 2.5)
            ;;
        Tutorial_02)
            # After the opening tour: robots queue for the gym, arrows over the upgrade pads.
            for q in 12.2 12.6 13.0 13.4; do key "$(add $t $q)" Q >>"$timeline"; done
            cmd "$(add $t 12.5)" "teleport Player 12 0 14" >>"$timeline"
            at=$(add $t 21)
            ;;
        *)
            # The battlefield: armed at the door, the player walks in among the level's enemies.
            cmd "$t" "teleport Player 70 0 7.5" >>"$timeline"
            cmd "$(add $t 0.3)" "set Player.PlayerStackingActor.playerHP 100000" >>"$timeline"
            cmd "$(add $t 0.6)" "teleport Player 70 0 -53" >>"$timeline"
            at=$(add $t 4)
            ;;
    esac
    shot "level-$((i + 1))-$level" "$at" "$exec"
done

# The moments a newcomer meets: the first frame of the first tutorial, the edge pointer toward an
# arrow off the screen, a camera tour, the line building a robot, the battle camera in a fight and a
# death in it.
timeline="$work/first.tl"
: >"$timeline"
t=$(reach 0)
shot moment-first-frame "$t" ""

timeline="$work/pointer.tl"
: >"$timeline"
t=$(reach 0)
# South of the creator zones: the head zone's arrow is off the top of the screen.
cmd "$t" "teleport Player 15 0 20" >>"$timeline"
shot moment-pointer "$(add $t 2)" ""

timeline="$work/tour.tl"
: >"$timeline"
t=$(reach 1)
# The second tutorial's opening tour, at the gym upgrade pad.
shot moment-tour "$(add $t 4.5)" ""

timeline="$work/line.tl"
: >"$timeline"
t=$(reach 2)
# Pays into the four zones in turn (Level_01); the first robot comes down the armor station.
cmd "$t" "teleport Player 8 0 66" >>"$timeline"
cmd "$(add $t 5.3)" "teleport Player 8 0 47" >>"$timeline"
cmd "$(add $t 10.3)" "teleport Player 8 0 27" >>"$timeline"
cmd "$(add $t 15.3)" "teleport Player 8 0 10" >>"$timeline"
shot moment-line "$(add $t 21.3)" ""

timeline="$work/battle.tl"
: >"$timeline"
t=$(reach 2)
# Robots at war and the player beside them (Level_01), seen by the battle camera.
cmd "$t" "set PlayerManager.cashCount 5000" >>"$timeline"
cmd "$(add $t 0.2)" "set Player.PlayerStackingActor.playerHP 100000" >>"$timeline"
for z in 66 47 27 10; do cmd "$(add $t 0.5)" "teleport Player 8 0 $z" >>"$timeline"; t=$(add $t 5); done
cmd "$(add $t 1)" "teleport Player 70 0 7.5" >>"$timeline"
cmd "$(add $t 1.5)" "teleport Player 70 0 -30" >>"$timeline"
shot moment-battle "$(add $t 6)" ""
# The same fight 1.8 s on: the first soldier has just fallen (0.2 s after its death).
shot moment-death "$(add $t 7.8)" ""

# The menus: home, in play (the factory's first minute), success and fail (with the level's
# results).
timeline="$work/home.tl"
: >"$timeline"
shot menu-home 0.5 ""

timeline="$work/ingame.tl"
: >"$timeline"
t=$(reach 2)
for q in 0.2 0.6 1.0; do key "$(add $t $q)" Q >>"$timeline"; done
cmd "$t" "teleport Player 17 0 15" >>"$timeline"
shot menu-ingame "$(add $t 9)" ""

timeline="$work/success.tl"
: >"$timeline"
t=$(reach 0)
# A few seconds on the head zone first, so the card has something to count.
cmd "$t" "teleport Player 8 0 66" >>"$timeline"
t=$(add $t 3)
cmd "$t" "call LevelManager.Debug_LevelComplete" >>"$timeline"
shot menu-success "$(add $t 1.5)" ""

timeline="$work/fail.tl"
: >"$timeline"
t=$(reach 0)
cmd "$t" "call LevelManager.Debug_LevelFailed" >>"$timeline"
shot menu-fail "$(add $t 1.5)" ""

wait
if [[ -e "$work/failed" ]]; then exit 1; fi
echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out"
