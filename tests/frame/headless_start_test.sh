#!/bin/sh
# A picture-and-close run of the program with no one at the screen:
#   headless_start_test.sh <kw6>
# With a WIN.INI that names no printer the start goes on without one, and the run ends; it
# writes its settings into its own folder (KW6_HOME), nothing into the folder it started in.
set -eu
kw6=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/home" "$dir/start"
printf '[windows]\r\n' >"$dir/home/win.ini"
cd "$dir/start"
KW6_HOME="$dir/home" timeout 60 "$kw6" --headless --png "$dir/frame.png" >/dev/null
test -s "$dir/frame.png"
test -s "$dir/home/kw6.ini"
test -s "$dir/home/kw6.cfg"
left=$(ls -A "$dir/start")
[ -z "$left" ] || { echo "written where the run started: $left"; exit 1; }
