#!/bin/sh
# A picture-and-close run of the program with no one at the screen:
#   headless_start_test.sh <kw6>
# With a WIN.INI that names no printer the start goes on without one, and the run ends.
set -eu
kw6=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/home" "$dir/start"
printf '[windows]\r\n' >"$dir/home/win.ini"
cd "$dir/start"
KW6_HOME="$dir/home" timeout 60 "$kw6" --headless --png "$dir/frame.png" >/dev/null
test -s "$dir/frame.png"
