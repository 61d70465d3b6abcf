#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The packages as users and Debian maintainers take them:
# - the manual page passes groff's and mandoc's checks and renders without stray sentence spaces;
# - `cmake --install` into a scratch folder gives a program that writes the golden output;
# - cpack, run twice, makes the same bytes for the Debian package, the source tarball and (when
#   tarvelin.exe was built) the Windows zip, whose members are sorted, root/root, 0755 or 0644
#   and stamped with the last commit's time; the checksums are printed;
# - the Debian package has a Debian revision, its documentation as Debian wants it (the web page
#   uncompressed among it, and nowhere else), and lintian -EvIL +pedantic finds no tag at all in
#   it, with no override;
# - each package's copyright file (the Debian package's, the RPM's, the tarball's, each Windows
#   zip's) names exactly the pieces of the toolchains' libraries that the link map shows in its
#   program, with their licences;
# - the source tarball holds exactly the files git tracks;
# - the RPM, where the build makes one, is named for its architecture, needs the C library alone,
#   holds the program, which writes the golden output, and as its %license files the licence text
#   and the copyright file in /usr/share/licenses/tarvelin, and rpmlint finds nothing in it but the
#   missing signature (packages are not signed here);
# - as root, each RPM installed with rpm --excludedocs and the Debian package with dpkg's
#   path-exclude of /usr/share/doc into scratch roots leave no link to nothing, the RPM the page in
#   /usr/share/tarvelin, and their removal leaves nothing of them;
# - as root, the release check: apt installs the package, the installed program writes the
#   golden output, `man` renders the page without a groff warning, apt purges it and nothing of
#   it is left.
# What the build offers, and under which names, its declaration passes from the machine record. A
# build for another machine passes its Debian architecture and the words of its emulator, which
# runs the packaged program; apt installs packages for this machine only, so the release check is
# left out there.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR [OPTION...] [--emulator EMULATOR...]
#   --architecture ARCHITECTURE  the build's Debian architecture (dpkg's for this machine's)
#   --names-boards               the download guide's row of the package names its boards
#   --dos-program FILE --freedos NAME   the DOS program the packages carry, and its FreeDOS package
#   --page FILE                  the web page the packages carry
#   --windows PROGRAM ZIP        a Windows program and the name of the zip that carries it
set -euo pipefail
root=$1
build=$2
shift 2
architecture=
names_boards=
dos_program=
freedos_name=
page=
windows=()
emulator=()
while [ $# -gt 0 ]; do
  case $1 in
    --architecture) architecture=$2; shift 2 ;;
    --names-boards) names_boards=yes; shift ;;
    --dos-program) dos_program=$2; shift 2 ;;
    --freedos) freedos_name=$2; shift 2 ;;
    --page) page=$2; shift 2 ;;
    --windows) windows+=("$2" "$3"); shift 3 ;;
    --emulator) shift; emulator=("$@"); break ;;
    *) echo "package_test.sh: unknown option $1"; exit 2 ;;
  esac
done
[ -n "$architecture" ] || architecture=$(dpkg --print-architecture)
golden=$root/tests/end_to_end/default.out
check_archive=$root/tests/release/check_archive.py
source "$root/tests/support/tools.sh"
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
for program in $dos_program $page; do
  [ -e "$work/installed/share/tarvelin/$(basename "$program")" ] || fail "cmake --install left out share/tarvelin/$(basename "$program")"
done
cmp "$golden" <("${emulator[@]}" "$work/installed/bin/tarvelin")
# The download guide's row of the package names the boards that the program's processor allows,
# where its toolchain file says so: the ARMv6 Pis (1, Zero, Zero W) only where the whole program
# is ARMv6 (no Thumb-2, VFPv2), else ARMv7 and later.
if [ -n "$names_boards" ]; then
  attributes=$(readelf -A "$work/installed/bin/tarvelin")
  cpu=$(sed -n 's/^ *Tag_CPU_arch: //p' <<<"$attributes")
  row=$(grep -F "_$architecture.deb" "$root/doc/DOWNLOADS.md" | head -n 1)
  case $cpu in
    v6 | v6KZ) grep -q "Thumb-2" <<<"$attributes" && fail "the $architecture program is $cpu but holds Thumb-2 code"
               grep -q "Pi 1" <<<"$row" || fail "the $architecture program runs on ARMv6, and the download guide's row does not say so" ;;
    v7) grep -q "ARMv7 or later" <<<"$row" && grep -q "not the ARMv6 Pi 1, Zero and Zero W" <<<"$row" &&
          ! grep -q "any Pi" <<<"$row" ||
          fail "the $architecture program needs ARMv7 ($cpu), and the download guide's row says: $row" ;;
    *) fail "the $architecture program is for $cpu" ;;
  esac
fi

# The packages, twice, by whichever user runs the test: every member is root's all the same.
# The sources' files and their commit's time: git's in a clone (but what the source release leaves
# out), the list's in a source release (packaging/source_release.cmake).
source_release=$root/source_release.txt
source_files() {
  if [ -e "$source_release" ]; then tail -n +2 "$source_release"
  else git -C "$root" ls-files ':(exclude,attr:export-ignore)'; fi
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
    (cd "$1" && cpack --config "$config" -B "$1" >"$1/cpack.log" 2>&1) ||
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
changelog_version=$(sed -n '1s/^tarvelin (\([^)]*\)).*/\1/p' "$root/packaging/deb/changelog")
[ "$changelog_version" = "$version" ] || fail "packaging/deb/changelog is for $changelog_version, the package is $version"
dpkg-deb -x "$deb" "$work/root"
cmp "$golden" <("${emulator[@]}" "$work/root/usr/bin/tarvelin")
# Debian links programs with the shared C library; nothing else may be needed at run time.
needs_libc_alone() {
  local needed
  needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | tr '\n' ' ')
  [ "$needed" = "libc.so.6 " ] || fail "the packaged program needs ${needed:-no shared library}; it must need the C library alone"
}
needs_libc_alone "$work/root/usr/bin/tarvelin"
# The dependency is stated from the program's imports (the C library's release of the newest
# symbol version the program takes), for every machine.
newest=$(readelf --wide --dyn-syms "$work/root/usr/bin/tarvelin" | grep -o '@GLIBC_[0-9.]*' | sed 's/@GLIBC_//' | sort -V | tail -1)
depends=$(dpkg-deb -f "$deb" Depends)
[ "$depends" = "libc6 (>= $newest)" ] || fail "the package depends on $depends; the program takes GLIBC_$newest at the newest"
# On this machine, whose C library's symbols file dpkg-shlibdeps reads, Debian's own reckoning asks
# for no later C library than the statement: a later one would let the package install where its
# program cannot run.
if [ -z "$architecture" ] || [ "$architecture" = "$(dpkg --print-architecture)" ]; then
  command -v dpkg-shlibdeps >/dev/null ||
    { not_installed dpkg-shlibdeps; echo "$missing: the package's dependency is not checked"; exit 77; }
  mkdir -p "$work/shlibdeps/debian"
  printf 'Source: tarvelin\n\nPackage: tarvelin\nArchitecture: any\n' >"$work/shlibdeps/debian/control"
  reckoned=$(cd "$work/shlibdeps" && dpkg-shlibdeps -O "$work/root/usr/bin/tarvelin" 2>/dev/null |
    sed -n 's/^shlibs:Depends=libc6 (>= \(.*\))$/\1/p')
  [ -n "$reckoned" ] || fail "dpkg-shlibdeps reckons no dependency on the C library for the packaged program"
  dpkg --compare-versions "$reckoned" le "$newest" ||
    fail "dpkg-shlibdeps reckons libc6 (>= $reckoned), later than the stated $depends"
fi
doc=$work/root/usr/share/doc/tarvelin
for file in usr/share/man/man1/tarvelin.1.gz usr/share/doc/tarvelin/copyright usr/share/doc/tarvelin/changelog.Debian.gz; do
  [ -e "$work/root/$file" ] || fail "the package lacks $file"
done
ls "$doc"/README.md* >/dev/null 2>&1 || fail "the package lacks the README"
for file in "$doc"/*; do
  case $file in
    */copyright) ;;
    *.gz) gzip -t "$file" ;;
    *.html) ;;
    *) [ "$(stat -c %s "$file")" -le 4096 ] || fail "$file is above 4 kB and not compressed" ;;
  esac
done
gzip -t "$work/root/usr/share/man/man1/tarvelin.1.gz"
if [ -n "$dos_program" ]; then
  cmp "$dos_program" "$work/root/usr/share/tarvelin/$(basename "$dos_program")"
fi
if [ -n "$page" ]; then
  # The page lies with the documentation alone, uncompressed, as Debian has HTML.
  page_name=$(basename "$page")
  [ -f "$doc/$page_name" ] && [ ! -L "$doc/$page_name" ] || fail "the package has no page in usr/share/doc/tarvelin"
  cmp "$page" "$doc/$page_name"
  [ ! -e "$work/root/usr/share/tarvelin/$page_name" ] && [ ! -L "$work/root/usr/share/tarvelin/$page_name" ] ||
    fail "the package has a second page, or a link to it, in usr/share/tarvelin"
fi
! grep -q 'lintian/overrides' "$deb.members" || fail "the package carries lintian overrides"
tags=$(lintian -EvIL +pedantic --show-overrides "$deb" 2>&1 | grep -E '^[A-Z]: ' | grep -v '^N: ' || true)
[ -z "$tags" ] || fail "lintian -EvIL +pedantic finds tags in $(basename "$deb"):"$'\n'"$tags"

# Each package's copyright file names exactly the pieces of the toolchains' libraries that the
# linker copied into its program, each by the last paragraph whose Files pattern matches where
# the toolchain keeps it (its path below its Debian sysroot, or below /), and carries the text of
# each licence it names. The link map names the objects the linker loaded and the archive members
# it took; the program's own objects (CMake's, below CMakeFiles/, and the temporary ones of
# link-time optimisation) are passed over.
# (GNU ld's map lists the archive members and loaded objects apart; lld's names the file of every
# input section, "path(member):(section)" or "path:(section)", in its fifth column. Paths are
# relative to the folder the link ran in, the top of the program's build folder.)
# The paths are read whole, as folders may hold blanks; the links write their maps in the C
# locale, and the members' heading is GNU ld's English one.
held_pieces() {
  local link_folder=$2 file
  awk '
    /^Archive member included/ { members = 1; next }
    /^Discarded input sections|^Memory Configuration/ { members = 0 }
    members && /^[^ \t].*\.a\([^()]*\)$/ { sub(/\([^()]*\)$/, ""); print }
    /^LOAD .*\.o$/ { print substr($0, 6) }
    /^ *VMA +LMA +Size +Align +Out +In +Symbol/ { lld = 1; next }
    lld && match($0, /^ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9]+ +/) {
      input = substr($0, RLENGTH + 1)
      if (input ~ /\.(o|a)(\([^()]*\))?:\([^()]*\)$/) { sub(/(\([^()]*\))?:\([^()]*\)$/, "", input); print input }
    }' "$1" |
    while IFS= read -r file; do
      case $file in /*) ;; *) file=$link_folder/$file ;; esac
      realpath -m -s "$file"
    done | grep -v '/CMakeFiles/' | grep -vE '(\.(ltrans[0-9]*\.ltrans|debug\.temp)|/lto-llvm-[0-9a-f]+|\.lto(\.[0-9]+)?)\.o$|/lto\.tmp$' |
    sed -E 's|^.*/sysroots/[^/]+/||; s|^/||' | sort -u
}
# Usage: check_copyright COPYRIGHT MAP LINK_FOLDER PACKAGE
check_copyright() {
  local copyright=$1 map=$2 what=$4
  [ -e "$copyright" ] || fail "$what carries no copyright file"
  [ -e "$map" ] || fail "the link of the program in $what wrote no map ($map)"
  held_pieces "$map" "$3" >"$work/pieces"
  python3 - "$copyright" "$work/pieces" "$what" <<'PYTHON' || fail "the copyright file of $what does not name what its program holds"
import fnmatch, re, sys
text = open(sys.argv[1], encoding="utf-8").read().replace("\r\n", "\n")
pieces = open(sys.argv[2]).read().split()
what = sys.argv[3]
paragraphs = [p for p in text.split("\n\n") if p.strip()]
def first(paragraph, name):
    found = re.search(rf"^{name}: *(.*)$", paragraph, re.M)
    return found.group(1).strip() if found else None
toolchain = [p for p in paragraphs if (first(p, "Files") or "").startswith("usr/")]
used, faults = set(), []
for piece in pieces:
    naming = [i for i, p in enumerate(toolchain) if any(fnmatch.fnmatchcase(piece, f) for f in first(p, "Files").split())]
    if naming:
        used.add(naming[-1])
    else:
        faults.append(f"{what} holds {piece}, which its copyright file does not name")
faults += [f"{what}'s copyright file names {first(p, 'Files')}, which its program does not hold"
           for i, p in enumerate(toolchain) if i not in used]
licence_texts = {first(p, "License") for p in paragraphs if p.startswith("License:")}
faults += [f"{what}'s copyright file names the licence {first(p, 'License')} without its text"
           for p in paragraphs if p.startswith("Files:") and first(p, "License") not in licence_texts]
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
PYTHON
}
check_copyright "$doc/copyright" "$build/platform/posix/tarvelin.map" "$build" "$(basename "$deb")"

# The source tarball: exactly the tracked files, and their list.
top=tarvelin-${version%-*}
diff <( (source_files; echo source_release.txt) | sort) <(sed -n "s|^$top/||p" "$tarball.members" | sort) >"$work/source.diff" ||
  fail "the source tarball does not hold exactly the tracked files (< tracked, > in the tarball):"$'\n'"$(cat "$work/source.diff")"
[ "$(grep -vc "^$top/" "$tarball.members")" -eq 0 ] || fail "the source tarball has members outside $top/"

# The tarball for any Linux, where the static program is built: its copyright file names what the
# program holds of musl (and of libgcc).
if [ -e "$build/tarvelin-static" ]; then
  static_tarball=$(ls "$packages"/tarvelin-*-linux-*.tar.gz)
  folder=$(basename "$static_tarball" .tar.gz)
  mkdir "$work/static"
  tar -xzf "$static_tarball" -C "$work/static"
  check_copyright "$work/static/$folder/COPYRIGHT" "$build/platform/posix/tarvelin-static.map" "$build" "$(basename "$static_tarball")"
fi

zip_member() {
  python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' "$1" "$2"
}
# The Windows zips, for each Windows program built: their members are checked by each machine's
# package test against the build's declaration; here what the copyright file of the zip that
# carries the program names.
for ((i = 0; i < ${#windows[@]}; i += 2)); do
  exe=${windows[i]} zip=$packages/${windows[i + 1]}
  [ -e "$zip" ] || fail "cpack made no $(basename "$zip"), which carries $exe"
  zip_member "$zip" "$(basename "$exe")" | cmp -s - "$exe" || fail "$(basename "$zip") does not carry $exe"
  zip_member "$zip" COPYRIGHT >"$zip.copyright"
  check_copyright "$zip.copyright" "$exe.map" "$(dirname "$exe")" "$(basename "$zip")"
done

# The FreeDOS package, when the DOS program was built: its layout, 8.3 names, DOS text files, the
# program itself and, in SOURCES.ZIP (reproducible like the rest), exactly the tracked files.
if [ -n "$dos_program" ]; then
  freedos=$packages/$freedos_name
  [ -e "$freedos" ] || fail "$(basename "$dos_program") was built, but cpack made no $freedos_name"
  want=$'APPINFO/TARVELIN.LSM\nBIN/TARVELIN.COM\nDOC/TARVELIN/LICENSE.TXT\nDOC/TARVELIN/README.TXT\nDOC/TARVELIN/TARVELIN.TXT\nSOURCE/TARVELIN/SOURCES.ZIP'
  [ "$(cat "$freedos.members")" = "$want" ] || fail "TARVELIN.ZIP holds"$'\n'"$(cat "$freedos.members")"
  ! grep -vE '^([A-Z0-9_]{1,8}/)*[A-Z0-9_]{1,8}(\.[A-Z0-9_]{1,3})?$' "$freedos.members" || fail "TARVELIN.ZIP has names that are not 8.3"
  python3 -c "import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])" "$freedos" "$work/freedos"
  cmp "$dos_program" "$work/freedos/BIN/$(basename "$dos_program")"
  python3 - "$work/freedos" "$root" "$build" <<'PYTHON' || fail "TARVELIN.ZIP's text files are not what they should be"
import re, sys
from pathlib import Path
sys.path.insert(0, sys.argv[2] + "/packaging/freedos")
from dos_text import dos_text
unpacked, root, build = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
lsm = (unpacked / "APPINFO/TARVELIN.LSM").read_bytes()
fields = [line.split(b":")[0] for line in lsm.split(b"\r\n") if re.match(rb"[A-Z][\w-]*:", line)]
assert lsm.startswith(b"Begin3\r\n") and lsm.endswith(b"\r\nEnd\r\n") and b"\n" not in lsm.replace(b"\r\n", b""), lsm
assert fields == [b"Title", b"Version", b"Entered-date", b"Description", b"Summary", b"Keywords", b"Author",
                  b"Maintained-by", b"Platforms", b"Copying-policy"], fields
assert b"Platforms:      DOS\r\n" in lsm
lsm.decode("cp437")
for name, source in (("README.TXT", root / "README.md"), ("LICENSE.TXT", root / "LICENSE"),
                     ("TARVELIN.TXT", build / "manual/tarvelin.txt")):
    assert (unpacked / "DOC/TARVELIN" / name).read_bytes() == dos_text(source.read_text(encoding="utf-8")), name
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
  licences=$(rpm -qp --licensefiles "$rpm" | tr '\n' ' ')
  [ "$licences" = "/usr/share/licenses/tarvelin/LICENSE /usr/share/licenses/tarvelin/copyright " ] ||
    fail "the RPM's %license files are: ${licences:-none}"
  cmp "$root/LICENSE" "$work/rpm/usr/share/licenses/tarvelin/LICENSE" || fail "the RPM's licence text is not LICENSE"
  check_copyright "$work/rpm/usr/share/licenses/tarvelin/copyright" "$build/platform/posix/tarvelin.map" "$build" "$(basename "$rpm")"
  # Debian's rpmlint (2.4) lists no licence as valid, where the RPM distributions' own settings
  # list theirs, MIT among them; and it compares each program's name with the section numbers of
  # the manual pages, so that every program lacks one. The first is given the distributions'
  # answer, the second is shown and not counted, as the manual page is checked above.
  rpm_tags=$(rpmlint --config "$root/packaging/rpm/rpmlint.toml" "$rpm" 2>&1 | grep -E '^[^ ]+: [EW]: ' || true)
  grep -E ': W: no-manual-page-for-binary tarvelin$' <<<"$rpm_tags" | sed 's/$/ (not counted: rpmlint matches section numbers, not names)/' || true
  tags=$(grep -vE ': E: no-signature$|: W: no-manual-page-for-binary tarvelin$' <<<"$rpm_tags" || true)
  [ -z "$tags" ] || fail "rpmlint finds tags in $(basename "$rpm"):"$'\n'"$tags"
  echo "package: $(basename "$rpm") checked"
done

# The installs that leave the documentation out, as container images do, each into a scratch
# root: rpm --excludedocs (the tsflags=nodocs of RPM images), and dpkg with the path-exclude of
# Debian's slim images (their /etc/dpkg/dpkg.cfg.d/docker: all of /usr/share/doc/ but the
# copyright files). No link may point at nothing; the RPM keeps the page where the manual page
# says, beside the DOS program (the Debian package has it with the documentation, which goes); and
# each package owns its own folders, so that its removal leaves nothing of it.
# Usage: without_documentation ROOT PACKAGE [PAGE]
without_documentation() {
  local scratch=$1 what=$2 dangling
  [ -z "$(ls "$scratch"/usr/share/doc/tarvelin/README.md* 2>/dev/null)" ] || fail "$what: the install kept the documentation"
  [ -x "$scratch/usr/bin/tarvelin" ] || fail "$what: the install left out the program"
  dangling=$(find "$scratch" -xtype l)
  [ -z "$dangling" ] || fail "$what without documentation: links to nothing:"$'\n'"$dangling"
  [ -z "${3:-}" ] || cmp "$3" "$scratch/usr/share/tarvelin/$(basename "$3")" || fail "$what without documentation has no page"
}
nothing_left() {
  local left
  left=$(find "$1" -path "$1/var" -prune -o -name '*tarvelin*' -print)
  [ -z "$left" ] || fail "$2: the removal left"$'\n'"$left"
}
if [ "$(id -u)" -eq 0 ]; then
  for rpm in "$packages"/*.rpm; do
    [ -e "$rpm" ] || continue
    scratch=$work/rpm-root
    mkdir "$scratch"
    # (Debian's rpm warns on every install and erase that it is not the system's packager.)
    rpm --root "$scratch" --initdb
    rpm --root "$scratch" -i --excludedocs --nodeps --ignorearch --noscripts "$rpm" 2>"$work/rpm.log" ||
      fail "rpm --excludedocs could not install $(basename "$rpm"):"$'\n'"$(cat "$work/rpm.log")"
    without_documentation "$scratch" "$(basename "$rpm") (rpm --excludedocs)" "$page"
    rpm --root "$scratch" -e --nodeps tarvelin 2>"$work/rpm.log" ||
      fail "rpm could not erase $(basename "$rpm"):"$'\n'"$(cat "$work/rpm.log")"
    nothing_left "$scratch" "$(basename "$rpm") (rpm -e)"
  done
  scratch=$work/dpkg-root
  mkdir -p "$scratch"/var/lib/dpkg/{info,updates,triggers}
  touch "$scratch"/var/lib/dpkg/{status,available}
  excludes=(--path-exclude='/usr/share/doc/*' --path-include='/usr/share/doc/*/copyright')
  dpkg --root="$scratch" --force-depends --force-architecture "${excludes[@]}" -i "$deb" >"$work/dpkg.log" 2>&1 ||
    fail "dpkg could not install $(basename "$deb") without its documentation:"$'\n'"$(cat "$work/dpkg.log")"
  without_documentation "$scratch" "$(basename "$deb") (dpkg --path-exclude)"
  dpkg --root="$scratch" --force-depends --purge tarvelin >"$work/dpkg.log" 2>&1 ||
    fail "dpkg could not purge $(basename "$deb"):"$'\n'"$(cat "$work/dpkg.log")"
  nothing_left "$scratch" "$(basename "$deb") (dpkg --purge)"
  echo "package: the packages install without their documentation and leave nothing when removed"
else
  echo "package: the installs without documentation are skipped (they need root)"
fi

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
[ -z "$page" ] || cmp "$page" "/usr/share/doc/tarvelin/$(basename "$page")"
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
