#!/usr/bin/env bash
# The installed program as a user gets it: `cmake --install` into a scratch folder, and the
# Debian package built by CPack, unpacked into a scratch root and run from there; lintian must
# find no error in the package, and the manual page must pass groff's and mandoc's checks.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1
build=$2
golden=$root/tests/end_to_end/default.out
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

problems=$( { groff -man -ww -z "$root/doc/tarvelin.1" 2>&1; mandoc -Tlint "$root/doc/tarvelin.1" 2>&1; } || true)
if [ -n "$problems" ]; then
  echo "the manual page has problems:"
  echo "$problems"
  exit 1
fi

cmake --install "$build" --prefix "$work/installed" >/dev/null
for file in bin/tarvelin share/man/man1/tarvelin.1 share/doc/tarvelin/README.md; do
  [ -e "$work/installed/$file" ] || { echo "cmake --install left out $file"; exit 1; }
done
if [ -e "$build/TARVELIN.COM" ] && [ ! -e "$work/installed/share/tarvelin/TARVELIN.COM" ]; then
  echo "cmake --install left out share/tarvelin/TARVELIN.COM"
  exit 1
fi
cmp "$golden" <("$work/installed/bin/tarvelin")

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null)
package=$(ls "$work"/package/tarvelin_*.deb)
dpkg-deb -x "$package" "$work/root"
cmp "$golden" <("$work/root/usr/bin/tarvelin")
# Debian links programs with the shared C library; nothing else may be needed at run time.
needed=$(readelf -d "$work/root/usr/bin/tarvelin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | tr '\n' ' ')
if [ "$needed" != "libc.so.6 " ]; then
  echo "the packaged program needs ${needed:-no shared library}; it must need the C library alone"
  exit 1
fi
for file in usr/share/man/man1/tarvelin.1.gz usr/share/doc/tarvelin/copyright usr/share/doc/tarvelin/changelog.gz; do
  [ -e "$work/root/$file" ] || { echo "the package lacks $file"; exit 1; }
done
gzip -t "$work/root/usr/share/man/man1/tarvelin.1.gz"
report=$(lintian --fail-on error "$package" 2>&1 | grep -v 'running with root privileges' || true)
if lintian --fail-on error "$package" >/dev/null 2>&1; then
  [ -n "$report" ] && echo "$report"
  echo "package: $(basename "$package") installs and runs; lintian finds no error"
else
  echo "$report"
  exit 1
fi
