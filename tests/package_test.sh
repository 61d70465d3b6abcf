#!/usr/bin/env bash
# The packages as users and Debian maintainers take them:
# - the manual page passes groff's and mandoc's checks and renders without stray sentence spaces;
# - `cmake --install` into a scratch folder gives a program that writes the golden output;
# - cpack, run twice, makes the same bytes for the Debian package, the source tarball and (when
#   tarvelin.exe was built) the Windows zip, whose members are sorted, root/root, 0755 or 0644
#   and stamped with the last commit's time; the checksums are printed;
# - the Debian package has a Debian revision, its documentation as Debian wants it (the web page
#   uncompressed among it, and linked from share/tarvelin beside TARVELIN.COM), a copyright
#   file that names every piece of the toolchain's libraries linked into the program, and lintian
#   -EvIL +pedantic finds no tag at all in it, with no override;
# - the source tarball holds exactly the files git tracks;
# - the RPM, where the build makes one, is named for its architecture, needs the C library alone,
#   holds the program, which writes the golden output, and the licence text as its one %license
#   file, /usr/share/licenses/tarvelin/LICENSE, and rpmlint finds nothing in it but the
#   missing signature (packages are not signed here);
# - as root, the release check: apt installs the package, the installed program writes the
#   golden output, `man` renders the page without a groff warning, apt purges it and nothing of
#   it is left.
# A build for another machine passes its Debian architecture and the words of its emulator, which
# runs the packaged program; apt installs packages for this machine only, so the release check is
# left out there.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR [DEBIAN_ARCHITECTURE EMULATOR...]
set -euo pipefail
root=$1
build=$2
architecture=${3:-$(dpkg --print-architecture)}
emulator=("${@:4}")
golden=$root/tests/end_to_end/default.out
check_archive=$root/tests/check_archive.py
work=$(mktemp -d)
# apt reads the package as its own unprivileged user.
chmod 755 "$work"
installed_by_test=
cleanup() {
  if [ -n "$installed_by_test" ]; then
    apt-get purge -y -qq -o DPkg::Lock::Timeout=300 tarvelin >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$*"
  exit 1
}

# The manual page.
problems=$( { groff -man -ww -z "$build/tarvelin.1" 2>&1; mandoc -Tlint "$build/tarvelin.1" 2>&1; } || true)
[ -z "$problems" ] || fail "the manual page has problems:"$'\n'"$problems"
# groff takes a source line that ends in "?", "." or "!" for the end of a sentence and puts two
# spaces after it; rendered on one long line per paragraph, none may show where no sentence ends.
stray=$(groff -man -Tascii -P-cbou -rLL=1000n "$build/tarvelin.1" | grep -E '[?!]  [^ ]' || true)
[ -z "$stray" ] || fail "the manual page puts a sentence space where no sentence ends:"$'\n'"$stray"

# The install rules.
cmake --install "$build" --prefix "$work/installed" >/dev/null
for file in bin/tarvelin share/man/man1/tarvelin.1 share/doc/tarvelin/README.md; do
  [ -e "$work/installed/$file" ] || fail "cmake --install left out $file"
done
if [ -e "$build/TARVELIN.COM" ] && [ ! -e "$work/installed/share/tarvelin/TARVELIN.COM" ]; then
  fail "cmake --install left out share/tarvelin/TARVELIN.COM"
fi
cmp "$golden" <("${emulator[@]}" "$work/installed/bin/tarvelin")
# The README's armhf row names the boards that the program's processor allows: the ARMv6 Pis (1,
# Zero, Zero W) only where the whole program is ARMv6 (no Thumb-2, VFPv2), else ARMv7 and later.
if [ "$architecture" = armhf ]; then
  attributes=$(readelf -A "$work/installed/bin/tarvelin")
  cpu=$(sed -n 's/^ *Tag_CPU_arch: //p' <<<"$attributes")
  row=$(grep -F "_armhf.deb" "$root/README.md" | head -n 1)
  case $cpu in
    v6 | v6KZ) grep -q "Thumb-2" <<<"$attributes" && fail "the armhf program is $cpu but holds Thumb-2 code"
               grep -q "Pi 1" <<<"$row" || fail "the armhf program runs on ARMv6, and the README's row does not say so" ;;
    v7) grep -q "ARMv7 or later" <<<"$row" && grep -q "not the ARMv6 Pi 1, Zero and Zero W" <<<"$row" &&
          ! grep -q "any Pi" <<<"$row" ||
          fail "the armhf program needs ARMv7 ($cpu), and the README's row says: $row" ;;
    *) fail "the armhf program is for $cpu" ;;
  esac
fi

# The packages, twice. Archive writers record the owner of the staged files, so the packages are
# made as root, or under fakeroot for everyone else.
packager=()
if [ "$(id -u)" -ne 0 ]; then
  command -v fakeroot >/dev/null || { echo "the packages are made as root or under fakeroot, and fakeroot is missing"; exit 77; }
  packager=(fakeroot)
fi
# The sources' files and their commit's time: git's in a clone, the list's in a source release
# (packaging/source_release.cmake).
source_release=$root/source_release.txt
source_files() {
  if [ -e "$source_release" ]; then tail -n +2 "$source_release"; else git -C "$root" ls-files; fi
}
if [ -e "$source_release" ]; then
  commit_time=$(sed -n '1s/^SOURCE_DATE_EPOCH=//p' "$source_release")
  commit="a source release"
else
  commit_time=$(git -C "$root" log -1 --format=%ct)
  commit=$(git -C "$root" rev-parse --short HEAD)
fi
epoch=${SOURCE_DATE_EPOCH:-$commit_time}
configs=("$build"/CPack*Config.cmake)
make_packages() {
  mkdir "$1"
  for config in "${configs[@]}"; do
    (cd "$1" && "${packager[@]}" cpack --config "$config" -B "$1" >"$1/cpack.log" 2>&1) ||
      fail "cpack --config $config failed:"$'\n'"$(cat "$1/cpack.log")"
  done
  (cd "$1" && shopt -s nullglob && sha256sum -- *.deb *.rpm *.zip *.ZIP *.tar.gz) >"$1.sums"
}
make_packages "$work/first"
make_packages "$work/second"
echo "checksums of two builds of the same commit ($commit, SOURCE_DATE_EPOCH $epoch):"
cat "$work/first.sums" "$work/second.sums"
cmp -s "$work/first.sums" "$work/second.sums" || fail "two builds of the same commit differ"
packages=$work/first

deb=$(ls "$packages"/tarvelin_*.deb)
# (The source tarball, beside the tarballs for any Linux, tarvelin-VERSION-linux-ARCH.tar.gz.)
tarball=$(ls "$packages"/tarvelin-*.tar.gz | grep -v -- '-linux-')
for archive in "$packages"/*.tar.gz "$packages"/*.zip "$packages"/*.ZIP; do
  [ -e "$archive" ] || continue
  python3 "$check_archive" "$epoch" "$archive" >"$archive.members"
done
dpkg-deb --fsys-tarfile "$deb" | python3 "$check_archive" "$epoch" - >"$deb.members"
dpkg-deb --ctrl-tarfile "$deb" | python3 "$check_archive" "$epoch" - >/dev/null

# The Debian package: version, contents, documentation, copyright, lintian.
version=$(dpkg-deb -f "$deb" Version)
[[ $version =~ ^[0-9]+-[0-9]+$ ]] || fail "the package version $version has no Debian revision"
[ "$(basename "$deb")" = "tarvelin_${version}_${architecture}.deb" ] || fail "the package is named $(basename "$deb")"
changelog_version=$(sed -n '1s/^tarvelin (\([^)]*\)).*/\1/p' "$root/packaging/changelog")
[ "$changelog_version" = "$version" ] || fail "packaging/changelog is for $changelog_version, the package is $version"
dpkg-deb -x "$deb" "$work/root"
cmp "$golden" <("${emulator[@]}" "$work/root/usr/bin/tarvelin")
# Debian links programs with the shared C library; nothing else may be needed at run time.
needs_libc_alone() {
  local needed
  needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | tr '\n' ' ')
  [ "$needed" = "libc.so.6 " ] || fail "the packaged program needs ${needed:-no shared library}; it must need the C library alone"
}
needs_libc_alone "$work/root/usr/bin/tarvelin"
# For another machine the dependency is stated from the program's imports (the C library's
# release of the newest symbol version the program takes); here, where dpkg-shlibdeps finds it,
# the statement must agree.
newest=$(readelf --wide --dyn-syms "$work/root/usr/bin/tarvelin" | grep -o '@GLIBC_[0-9.]*' | sed 's/@GLIBC_//' | sort -V | tail -1)
depends=$(dpkg-deb -f "$deb" Depends)
[ "$depends" = "libc6 (>= $newest)" ] || fail "the package depends on $depends; the program takes GLIBC_$newest at the newest"
doc=$work/root/usr/share/doc/tarvelin
for file in usr/share/man/man1/tarvelin.1.gz usr/share/doc/tarvelin/copyright usr/share/doc/tarvelin/changelog.Debian.gz; do
  [ -e "$work/root/$file" ] || fail "the package lacks $file"
done
ls "$doc"/README.md* >/dev/null 2>&1 || fail "the package lacks the README"
for file in "$doc"/*; do
  case $file in
    */copyright) ;;
    *.gz) gzip -t "$file" ;;
    */tarvelin.html) ;;
    *) [ "$(stat -c %s "$file")" -le 4096 ] || fail "$file is above 4 kB and not compressed" ;;
  esac
done
gzip -t "$work/root/usr/share/man/man1/tarvelin.1.gz"
cmp "$root/packaging/copyright" "$doc/copyright"
if [ -e "$build/TARVELIN.COM" ]; then
  cmp "$build/TARVELIN.COM" "$work/root/usr/share/tarvelin/TARVELIN.COM"
fi
page=
[ -e "$build/tarvelin.html" ] && page=$build/tarvelin.html
if [ -n "$page" ]; then
  # The page lies with the documentation, uncompressed, and is found beside TARVELIN.COM too.
  cmp "$page" "$doc/tarvelin.html"
  link=$work/root/usr/share/tarvelin/tarvelin.html
  [ -L "$link" ] || fail "the package has no link to the page in usr/share/tarvelin"
  [ "$(readlink "$link")" = ../doc/tarvelin/tarvelin.html ] || fail "usr/share/tarvelin/tarvelin.html links to $(readlink "$link")"
  cmp "$page" "$link"
fi
! grep -q 'lintian/overrides' "$deb.members" || fail "the package carries lintian overrides"
tags=$(lintian -EvIL +pedantic --show-overrides "$deb" 2>&1 | grep -E '^[A-Z]: ' | grep -v '^N: ' || true)
[ -z "$tags" ] || fail "lintian -EvIL +pedantic finds tags in $(basename "$deb"):"$'\n'"$tags"

# Every piece of the toolchain's libraries that the linker copied into a program must match a
# Files pattern of the copyright file: the link map names the objects it loaded and the archive
# members it took, besides the temporary objects of the program's own link-time optimisation.
patterns=$(sed -n 's/^Files: //p' "$root/packaging/copyright" | tr ' ' '\n' | grep -vx '\*')
# The build's own objects lie in the build folder, and so may the Debian sysroots the programs are
# linked against (TARVELIN_DEBIAN_CACHE), whose pieces are the toolchain's.
debian_cache=$(sed -n 's/^TARVELIN_DEBIAN_CACHE:PATH=//p' "$build/CMakeCache.txt")
own_objects_left_out() {
  awk -v build="$build/" -v cache="${debian_cache:-/nonexistent}/" \
    'index($0, build) != 1 || index($0, cache) == 1'
}
# (GNU ld's map lists the archive members and loaded objects apart; lld's names the file of every
# input section, "path(member):(section)" or "path:(section)", in its fifth column.)
static_pieces() {
  awk -v build="$build" '
    /^Archive member included/ { members = 1; next }
    /^Discarded input sections|^Memory Configuration/ { members = 0 }
    members && /^\// { sub(/\(.*/, ""); print }
    /^LOAD \// && $2 ~ /\.o$/ { print $2 }
    /^ *VMA +LMA +Size +Align +Out +In +Symbol/ { lld = 1; next }
    lld && $5 ~ /^\// { sub(/:?\(.*/, "", $5); print $5 }' "$1" | own_objects_left_out |
    grep -vE '(\.(ltrans[0-9]*\.ltrans|debug\.temp)|/lto-llvm-[0-9a-f]+)\.o$' | sort -u

}
check_static_pieces() {
  local piece name pattern named
  for piece in $(static_pieces "$1"); do
    name=$(basename "$piece")
    named=
    for pattern in $patterns; do
      [[ $name == $pattern ]] && named=yes
    done
    [ -n "$named" ] || fail "$2 holds pieces of $piece, which packaging/copyright does not name"
  done
}
[ -e "$build/platform/posix/tarvelin.map" ] || fail "the link of tarvelin wrote no map ($build/platform/posix/tarvelin.map)"
check_static_pieces "$build/platform/posix/tarvelin.map" tarvelin

# The source tarball: exactly the tracked files, and their list.
top=tarvelin-${version%-*}
diff <( (source_files; echo source_release.txt) | sort) <(sed -n "s|^$top/||p" "$tarball.members" | sort) >"$work/source.diff" ||
  fail "the source tarball does not hold exactly the tracked files (< tracked, > in the tarball):"$'\n'"$(cat "$work/source.diff")"
[ "$(grep -vc "^$top/" "$tarball.members")" -eq 0 ] || fail "the source tarball has members outside $top/"

# The Windows zips, for each Windows program built: their members are checked by each machine's
# package test against the build's declaration; here what the link took in.
for exe in "$build"/windows-*/tarvelin.exe; do
  [ -e "$exe" ] || continue
  [ -e "$exe.map" ] || fail "the link of $exe wrote no map"
  check_static_pieces "$exe.map" tarvelin.exe
done

# The FreeDOS package, when TARVELIN.COM was built: its layout, 8.3 names, DOS text files, the
# program itself and, in SOURCES.ZIP (reproducible like the rest), exactly the tracked files.
if [ -e "$build/TARVELIN.COM" ]; then
  freedos=$packages/TARVELIN.ZIP
  [ -e "$freedos" ] || fail "TARVELIN.COM was built, but cpack made no TARVELIN.ZIP"
  want=$'APPINFO/TARVELIN.LSM\nBIN/TARVELIN.COM\nDOC/TARVELIN/LICENSE.TXT\nDOC/TARVELIN/README.TXT\nSOURCE/TARVELIN/SOURCES.ZIP'
  [ "$(cat "$freedos.members")" = "$want" ] || fail "TARVELIN.ZIP holds"$'\n'"$(cat "$freedos.members")"
  ! grep -vE '^([A-Z0-9_]{1,8}/)*[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$' "$freedos.members" || fail "TARVELIN.ZIP has names that are not 8.3"
  python3 -c "import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])" "$freedos" "$work/freedos"
  cmp "$build/TARVELIN.COM" "$work/freedos/BIN/TARVELIN.COM"
  python3 - "$work/freedos" "$root" <<'PYTHON' || fail "TARVELIN.ZIP's text files are not what they should be"
import re, sys
from pathlib import Path
sys.path.insert(0, sys.argv[2] + "/packaging")
from dos_text import dos_text
unpacked, root = Path(sys.argv[1]), Path(sys.argv[2])
lsm = (unpacked / "APPINFO/TARVELIN.LSM").read_bytes()
fields = [line.split(b":")[0] for line in lsm.split(b"\r\n") if re.match(rb"[A-Z][\w-]*:", line)]
assert lsm.startswith(b"Begin3\r\n") and lsm.endswith(b"\r\nEnd\r\n") and b"\n" not in lsm.replace(b"\r\n", b""), lsm
assert fields == [b"Title", b"Version", b"Entered-date", b"Description", b"Summary", b"Keywords", b"Author",
                  b"Maintained-by", b"Platforms", b"Copying-policy"], fields
assert b"Platforms:      DOS\r\n" in lsm
lsm.decode("cp437")
for name, source in (("README.TXT", "README.md"), ("LICENSE.TXT", "LICENSE")):
    assert (unpacked / "DOC/TARVELIN" / name).read_bytes() == dos_text((root / source).read_text(encoding="utf-8")), name
PYTHON
  python3 "$check_archive" "$epoch" "$work/freedos/SOURCE/TARVELIN/SOURCES.ZIP" >"$work/sources.members"
  diff <(source_files | sort) <(sort "$work/sources.members") >"$work/sources.diff" ||
    fail "SOURCES.ZIP does not hold exactly the tracked files (< tracked, > in SOURCES.ZIP):"$'\n'"$(cat "$work/sources.diff")"
fi

# The RPM, where the build makes one.
for rpm in "$packages"/*.rpm; do
  [ -e "$rpm" ] || continue
  rpm_architecture=$(rpm -qp --queryformat '%{ARCH}' "$rpm")
  [ "$(basename "$rpm")" = "tarvelin-${version}.${rpm_architecture}.rpm" ] || fail "the RPM is named $(basename "$rpm")"
  mkdir "$work/rpm"
  rpm2cpio "$rpm" | (cd "$work/rpm" && cpio --quiet -idm)
  cmp "$golden" <("${emulator[@]}" "$work/rpm/usr/bin/tarvelin")
  needs_libc_alone "$work/rpm/usr/bin/tarvelin"
  [ -e "$work/rpm/usr/share/man/man1/tarvelin.1.bz2" ] || fail "the RPM lacks its manual page"
  licences=$(rpm -qp --licensefiles "$rpm")
  [ "$licences" = /usr/share/licenses/tarvelin/LICENSE ] || fail "the RPM's %license files are: ${licences:-none}"
  cmp "$root/LICENSE" "$work/rpm/usr/share/licenses/tarvelin/LICENSE" || fail "the RPM's licence text is not LICENSE"
  # Debian's rpmlint (2.4) lists no licence as valid, where the RPM distributions' own settings
  # list theirs, MIT among them; and it compares each program's name with the section numbers of
  # the manual pages, so that every program lacks one. The first is given the distributions'
  # answer, the second is shown and not counted, as the manual page is checked above.
  rpm_tags=$(rpmlint --config "$root/packaging/rpmlint.toml" "$rpm" 2>&1 | grep -E '^[^ ]+: [EW]: ' || true)
  grep -E ': W: no-manual-page-for-binary tarvelin$' <<<"$rpm_tags" | sed 's/$/ (not counted: rpmlint matches section numbers, not names)/' || true
  tags=$(grep -vE ': E: no-signature$|: W: no-manual-page-for-binary tarvelin$' <<<"$rpm_tags" || true)
  [ -z "$tags" ] || fail "rpmlint finds tags in $(basename "$rpm"):"$'\n'"$tags"
  echo "package: $(basename "$rpm") checked"
done

# The release check: the package through apt, as a user installs and removes it.
if [ ${#emulator[@]} -gt 0 ]; then
  echo "package: $(basename "$deb") checked; apt installs packages for this machine alone, so the install and purge are left out"
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "package: $(basename "$deb") checked; the apt install and purge are skipped (they need root)"
  exit 0
fi
if dpkg-query -W -f='${db:Status-Abbrev}' tarvelin 2>/dev/null | grep -q '^[ihr]'; then
  echo "package: $(basename "$deb") checked; the apt install and purge are skipped: tarvelin is installed on this machine already"
  exit 0
fi
installed_by_test=yes
(cd "$packages" && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 "./$(basename "$deb")" >"$work/apt.log" 2>&1) ||
  fail "apt could not install the package:"$'\n'"$(cat "$work/apt.log")"
[ "$(command -v tarvelin)" = /usr/bin/tarvelin ] || fail "after the install, tarvelin is $(command -v tarvelin)"
cmp "$golden" <(tarvelin)
[ -z "$page" ] || cmp "$page" /usr/share/tarvelin/tarvelin.html
manual=$(MANROFFOPT=-ww MANWIDTH=80 man -P cat tarvelin 2>"$work/man.err") || fail "man tarvelin failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man tarvelin warns:"$'\n'"$(cat "$work/man.err")"
grep -q 'tarvelin - write a list of test routes' <<<"$manual" || fail "man tarvelin shows no NAME section"
dpkg -L tarvelin >"$work/owned"
apt-get purge -y -qq -o DPkg::Lock::Timeout=300 tarvelin >"$work/apt.log" 2>&1 ||
  fail "apt could not purge the package:"$'\n'"$(cat "$work/apt.log")"
installed_by_test=
! dpkg-query -W -f='${db:Status-Abbrev}' tarvelin 2>/dev/null | grep -q '^[ihr]' || fail "dpkg still knows tarvelin after the purge"
while read -r path; do
  [ "$path" = /. ] && continue
  [ -e "$path" ] || [ -L "$path" ] || continue
  # Folders such as /usr/bin stay for the packages that share them.
  [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
  fail "the purge left $path behind"
done <"$work/owned"
echo "package: $(basename "$deb") installs with apt, runs, shows its manual page and purges without a trace"
