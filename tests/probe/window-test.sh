#!/bin/bash
# Plays a person at the window under a virtual X server: a click with a drag, F2, typing with a correction, hiding
# and showing the window, then Escape, which makes the stand-in game write down what it saw and close.
set -u
program=$1
folder=$(mktemp -d)
game=""
xvfb=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT

# The server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$folder/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
[ -s "$folder/display" ] || { echo "the virtual X server did not start"; exit 1; }
export DISPLAY=":$(cat "$folder/display")"

"$program" --resources "$folder" --server http://127.0.0.1:1/srv --chat 127.0.0.1 --user "玩家" --size 800x450 2>"$folder/log" &
game=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^rpg$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window came up"; exit 1; }
sleep 0.5

xdotool mousemove --window "$window" 400 225 mousedown 1 mousemove --window "$window" 420 230 mouseup 1
sleep 0.2
xdotool key --window "$window" F2
xdotool type --window "$window" "hiy"
xdotool key --window "$window" BackSpace
sleep 0.2
xdotool windowunmap --sync "$window"
sleep 0.5
xdotool windowmap --sync "$window"
sleep 0.5
xdotool key --window "$window" Escape

for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
wait "$game"
status=$?
game=""
[ "$status" -eq 0 ] || { echo "the window host ended with status $status"; exit 1; }

expected="user=玩家
root=$folder
server=http://127.0.0.1:1/srv
chat=127.0.0.1
launches=1
backgrounds=1
foregrounds=1
shakes=1
surfaces=0
touches=1
typed=hi
frames=1"
# The window has no payment service: it says which package was asked for.
grep -q "payment asked for package 3" "$folder/log" || { echo "no payment line in the log:"; cat "$folder/log"; exit 1; }

seen=$(cat "$folder/probe.txt" 2>/dev/null)
if [ "$seen" != "$expected" ]; then
    echo "the game saw:"
    echo "$seen"
    echo "instead of:"
    echo "$expected"
    exit 1
fi
