#!/usr/bin/env bash
# Pictures of the real windows under Xvfb at several screen sizes and scales:
# the main window, Set Communication, the REST client editor and the updater.
#
#   scripts/screenshots.sh BUILD_DIR OUT_DIR
#
# Each case runs a portable copy of the programs in a temporary folder with a
# project "Plant" active, clicks the main window's buttons with xdotool and
# takes the whole screen with ImageMagick's import, so a window that does not
# fit the screen shows cut. Needs xvfb, xdotool, imagemagick.
set -euo pipefail
build=$(realpath "$1")
out=$(realpath -m "$2")
mkdir -p "$out"

cases=("100 1366x768 1" "125 1366x768 1.25" "150 1600x1000 1.5")
display=:57

for c in "${cases[@]}"; do
  read -r label size scale <<<"$c"
  app=$(mktemp -d)
  cp "$build/configurator" "$build/device_updater" "$app/"
  mkdir -p "$app/PROJECTS/Plant/bin" "$app/LANGUAGE"
  cp "$build"/LANGUAGE/*.lng "$app/LANGUAGE/" 2>/dev/null || true
  printf '%s' '<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>' \
    >"$app/Quillon.xml"
  printf '[servers]\nweb_host=127.0.0.1:1\nversion_host=127.0.0.1:1\ndownload_host=127.0.0.1:1\ninternet_check_address=127.0.0.1\n' \
    >"$app/servers.ini"

  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  export DISPLAY=$display QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=xcb
  export ASAN_OPTIONS=detect_leaks=0
  "$app/configurator" >"$app/out.log" 2>&1 &
  pid=$!
  sleep 5
  win=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$win")" # X, Y
  import -window root "$out/main_$label.png"

  # Clicks a button of the main window at its design position (logical px).
  click() {
    local x y
    x=$(python3 -c "print(int($X + ($1) * $scale))")
    y=$(python3 -c "print(int($Y + ($2) * $scale))")
    xdotool mousemove "$x" "$y" click 1
  }
  close_dialog() {
    local d
    d=$(xdotool search --onlyvisible --pid "$pid" | grep -v "^$win\$" | head -1 || true)
    [ -n "$d" ] && xdotool windowfocus "$d" 2>/dev/null || true
    xdotool key Escape
    sleep 1
  }
  click 250 174 # Set Communication
  sleep 3
  import -window root "$out/set_communication_$label.png"
  close_dialog
  click 250 218 # Set HTTP/REST (row 3)
  sleep 3
  import -window root "$out/rest_client_$label.png"
  close_dialog
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true

  "$app/device_updater" "$app/missing_job.xml" >/dev/null 2>&1 &
  upd=$!
  sleep 4
  import -window root "$out/updater_$label.png"
  kill "$upd" 2>/dev/null || true
  wait "$upd" 2>/dev/null || true

  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$app"
  unset DISPLAY QT_SCALE_FACTOR
done
ls "$out"
