#!/usr/bin/env bash
# Builds the Debian package and checks what it installs:
#
#   scripts/package-deb.sh [--install] [--screenshots DIR]
#
# 1. A release build in build-package (no tests, no sanitizers).
# 2. `cmake --install` into a temporary prefix: the three programs, the
#    language files, a .desktop file and an icon per windowed program.
# 3. `cpack -G DEB` (programs stripped, manual pages, copyright, changelog);
#    lintian checks the package and must report no error and no warning.
#    The package is unpacked into a temporary root that is
#    then made read-only, and its configurator and device_updater are started
#    under Xvfb with an empty home folder. Both must keep running, and the
#    configurator must keep its data in the XDG folders of that home.
# 4. With --install (as root): the package is installed with apt-get, the
#    installed /usr/bin/configurator is started the same way, and the package
#    is removed again.
# With --screenshots DIR a picture of each started program goes to DIR.
# Needs: cmake, ninja-build, g++, qt6-base-dev, dpkg-dev, lintian, xvfb,
# x11-apps or imagemagick for the pictures (scripts/setup-deps.sh installs
# the build tools; `apt-get install lintian` the checker).
set -euo pipefail
cd "$(dirname "$0")/.."

install_system=0
shots=""
while [ $# -gt 0 ]; do
  case "$1" in
    --install) install_system=1 ;;
    --screenshots) shots=$(realpath -m "$2"); mkdir -p "$shots"; shift ;;
    *) echo "usage: $0 [--install] [--screenshots DIR]" >&2; exit 2 ;;
  esac
  shift
done

build=${BUILD_DIR:-build-package}
# Debian's hardening flags (fortified functions, stack protector, read-only
# relocations); cpack strips the programs.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMOR_TESTS=OFF \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
      -DProductType="${PRODUCT_TYPE:-222}" >/dev/null
cmake --build "$build" -j2 --target configurator configurator-cli device_updater

work=$(mktemp -d)
cleanup() { chmod -R u+w "$work" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# --- cmake --install into a temporary prefix
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/configurator bin/configurator-cli bin/device_updater \
         share/velmor-configurator/LANGUAGE/English.lng \
         share/applications/velmor-configurator.desktop \
         share/applications/velmor-device-updater.desktop \
         share/icons/hicolor/scalable/apps/velmor-configurator.svg \
         share/icons/hicolor/scalable/apps/velmor-device-updater.svg \
         share/man/man1/configurator.1.gz share/man/man1/configurator-cli.1.gz \
         share/man/man1/device_updater.1.gz \
         share/doc/velmor-configurator/copyright \
         share/doc/velmor-configurator/changelog.gz; do
  if [ -e "$prefix/$f" ]; then pass "installs $f"; else fail "missing $f"; fi
done
if command -v desktop-file-validate >/dev/null; then
  for d in "$prefix"/share/applications/*.desktop; do
    desktop-file-validate "$d" && pass "valid $(basename "$d")" || fail "invalid $d"
  done
fi
"$prefix/bin/configurator-cli" --version >/dev/null && pass "configurator-cli runs" \
  || fail "configurator-cli --version"

# --- the Debian package
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/velmor-configurator_*.deb | head -1)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends
ls -l "$deb"
# Every command of configurator-cli has its part of the manual page.
for c in $("$prefix/bin/configurator-cli" --help | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p'); do
  zgrep -q "^\.SS $c\$" "$prefix/share/man/man1/configurator-cli.1.gz" \
    && pass "manual page describes $c" || fail "manual page lacks $c"
done
if command -v lintian >/dev/null; then
  # --fail-on needs lintian 2.104; its output goes to the log either way.
  if lintian --fail-on error,warning "$deb"; then
    pass "lintian: no error, no warning"
  else
    fail "lintian found problems (above)"
  fi
else
  fail "lintian is not installed (apt-get install lintian)"
fi
root="$work/root"
dpkg-deb -x "$deb" "$root"
chmod -R a-w "$root"

# Starts a windowed program under Xvfb with HOME=$2 and checks that it is
# still running after a few seconds; a picture goes to $3 when asked for.
start_windowed() {
  local program=$1 home=$2 picture=${3:-}
  mkdir -p "$home"
  HOME="$home" XDG_DATA_HOME="" XDG_CONFIG_HOME="" PICTURE="$picture" PROGRAM="$program" \
    xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
      "$PROGRAM" >"$HOME/out.log" 2>&1 &
      pid=$!
      sleep 6
      alive=0
      kill -0 $pid 2>/dev/null && alive=1
      if [ -n "$PICTURE" ] && [ $alive = 1 ]; then
        /usr/bin/import -window root "$PICTURE" 2>/dev/null || true
      fi
      kill $pid 2>/dev/null || true
      wait $pid 2>/dev/null || true
      [ $alive = 1 ]'
}

check_configurator() {
  local bin=$1 label=$2 home="$work/home-$2"
  if start_windowed "$bin/configurator" "$home" "${shots:+$shots/deb_$label.png}"; then
    pass "$label: configurator starts"
  else
    fail "$label: configurator did not keep running"; cat "$home/out.log" >&2 || true
  fi
  for d in PROJECTS MASTER LANGUAGE; do
    [ -d "$home/.local/share/Velmor/Configurator/$d" ] && pass "$label: XDG data $d" \
      || fail "$label: no $home/.local/share/Velmor/Configurator/$d"
  done
  if start_windowed "$bin/device_updater" "$work/home-$2-updater" \
       "${shots:+$shots/deb_${label}_updater.png}"; then
    pass "$label: device_updater starts"
  else
    fail "$label: device_updater did not keep running"
  fi
}

check_configurator "$root/usr/bin" unpacked
# Nothing was written beside the read-only programs.
extra=$(find "$root" -newer "$deb" ! -type d | head -5)
[ -z "$extra" ] && pass "nothing written into the install" || fail "written: $extra"

if [ $install_system = 1 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y "$(realpath "$deb")" >/dev/null
  dpkg -L velmor-configurator | grep -E 'bin/|\.desktop$'
  check_configurator /usr/bin installed
  DEBIAN_FRONTEND=noninteractive apt-get remove -y velmor-configurator >/dev/null
fi

if [ $failures -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package checks passed"
