#!/usr/bin/env bash
# Makes the Debian package of this build into a temporary folder, unpacks it there with
# dpkg -x and checks what a desktop installation needs: both programs (they answer --version
# and --help without a display), the declared dependencies, the menu entries with their icons
# (desktop-file-validate), their ids and names, the AppStream metadata (appstreamcli validate)
# with its licences, and the licence file.
# The optional modules must lie where the programs look for them (MODULE_SUBDIR, relative to
# usr/bin), and the costly libraries they carry must not be linked into the programs.
# Started without any display, each program says so in one line and ends with status 1.
# Debian's expectations: lintian finds no error and no warning (among them a changelog, a
# manual page per program, no ldconfig for the private modules, description lines under 80
# characters, the hardening flags), and some of them are checked here directly as well.
# Usage: tst_package.sh BUILD_DIR VERSION MODULE_SUBDIR
set -euo pipefail
build=$1
version=$2
module_subdir=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog desktop-file-validate appstreamcli readelf nm lintian; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
fi
shopt -s nullglob
debs=("$tmp"/out/*.deb)
if ((${#debs[@]} != 1)); then
    echo "FAIL: expected one .deb, found ${#debs[@]}" >&2
    exit 1
fi
deb=${debs[0]}
ok "built $(basename "$deb")"

[[ $(dpkg-deb -f "$deb" Package) == pontrec ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 libsodium23 \
           libzip4 fonts-ipafont fonts-noto-cjk qt6-translations-l10n; do
    [[ ", $depends," == *", $dep "* || ", $depends," == *", $dep,"* ]] || fail "Depends lacks $dep: $depends"
done
# Each package once: the names without their versions, and no name twice.
twice=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | sort | uniq -d)
[[ -z $twice ]] || fail "Depends names twice: $twice"
ok "Depends: $depends"

root=$tmp/root
dpkg -x "$deb" "$root"
# No display: --version and --help must not need one.
for program in Pontrec Tabulo; do
    exe=$root/usr/bin/$program
    if [[ ! -x $exe ]]; then
        fail "usr/bin/$program missing"
        continue
    fi
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" --version 2>&1) ||
        fail "$program --version exited $?"
    [[ $out == "$program $version" ]] || fail "$program --version printed: $out"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$exe" --help 2>&1) ||
        fail "$program --help exited $?"
    [[ $out == *--version* && $out == *--help* ]] || fail "$program --help printed: $out"
    ok "$program --version: $program $version"
done
# No display at all, one that does not answer, or a platform chosen without its server (no X
# server for xcb, no compositor for Wayland, neither of a list): one line, status 1, no abort.
runtime=$tmp/runtime
mkdir -m 700 "$runtime"
no_display=(
    "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
    "-u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9999"
    "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb"
    "-u WAYLAND_DISPLAY DISPLAY=:9999 QT_QPA_PLATFORM=xcb"
    "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=$runtime"
    "-u DISPLAY WAYLAND_DISPLAY=wayland-9 QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=$runtime"
    "-u WAYLAND_DISPLAY DISPLAY=:9999 QT_QPA_PLATFORM=wayland;xcb XDG_RUNTIME_DIR=$runtime"
)
for program in Pontrec Tabulo; do
    for environment in "${no_display[@]}"; do
        set +e
        # Word splitting makes the environment's words env's arguments.
        # shellcheck disable=SC2086
        out=$(env $environment HOME="$tmp" "$root/usr/bin/$program" 2>&1)
        status=$?
        set -e
        lines=$(printf '%s\n' "$out" | grep -c . || true)
        [[ $status == 1 && $lines == 1 && $out == *画面* ]] ||
            fail "$program without a display ($environment): status $status, printed: $out"
    done
    ok "$program without a display: $out"
done

out=$(env -u DISPLAY "$root/usr/bin/Tabulo" -h 2>&1 || true)
[[ $out == *ファイル* && $out == *最終列* && $out == *日数* ]] ||
    fail "Tabulo --help lacks its three arguments: $out"

apps=$root/usr/share/applications
icons=$root/usr/share/icons/hicolor/scalable/apps
desktops=("$apps"/*.desktop)
((${#desktops[@]} == 2)) || fail "expected two desktop entries, found ${#desktops[@]}"
ids=()
for d in "${desktops[@]}"; do
    desktop-file-validate "$d" || fail "desktop-file-validate $(basename "$d")"
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$d")
    icon=$(sed -n 's/^Icon=//p' "$d")
    ids+=("$(basename "$d" .desktop)=$(sed -n 's/^Name=//p' "$d")/$(sed -n 's/^Name\[ja\]=//p' "$d")")
    grep -qP '^Comment\[ja\]=.*[\p{Han}\p{Hiragana}\p{Katakana}]' "$d" ||
        fail "$(basename "$d"): no Japanese comment"
    [[ -x $root/usr/bin/$exec ]] || fail "$(basename "$d"): Exec=$exec is not in usr/bin"
    [[ -f $icons/$icon.svg ]] || fail "$(basename "$d"): no icon $icon.svg"
    grep -q '<svg' "$icons/$icon.svg" || fail "$icon.svg is no SVG"
    ok "$(basename "$d"): Exec=$exec Icon=$icon"
done
[[ " ${ids[*]} " == *" io.github.pontrec.Pontrec=Pontrec/ポントレック "* &&
   " ${ids[*]} " == *" io.github.pontrec.Tabulo=Tabulo/縦覧 "* ]] ||
    fail "menu ids and names: ${ids[*]}"
# The browse tool's menu entry opens the card file the recorder wrote last.
grep -q '^Exec=Tabulo --recorder-data$' "$apps/io.github.pontrec.Tabulo.desktop" ||
    fail "Tabulo's entry does not open the recorder's card file"

for program in Pontrec Tabulo; do
    needed=$(readelf -d "$root/usr/bin/$program" 2>/dev/null | grep NEEDED || true)
    [[ $needed == *libQt6Multimedia* || $needed == *libQt6Network* || $needed == *libQt6PrintSupport* ]] &&
        fail "$program links Qt Multimedia, Qt Network or Qt Print Support; they belong in a module"
done
for entry in sound:libQt6Multimedia print:libQt6PrintSupport; do
    name=${entry%%:*} library=${entry#*:}
    module=$root/usr/bin/$module_subdir/pontrec_$name.so
    if [[ -f $module ]]; then
        readelf -d "$module" | grep -q "NEEDED.*$library" || fail "pontrec_$name.so lacks $library"
        ok "$name module in usr/bin/$module_subdir"
    else
        fail "no pontrec_$name.so in usr/bin/$module_subdir"
    fi
done

metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
((${#metainfos[@]} == 1)) || fail "expected one metainfo file, found ${#metainfos[@]}"
for m in "${metainfos[@]}"; do
    appstreamcli validate --no-net "$m" || fail "appstreamcli validate $(basename "$m")"
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$m")
    [[ -f $apps/$launchable ]] || fail "$(basename "$m"): launchable $launchable not installed"
    grep -q "<release version=\"$version\"" "$m" || fail "$(basename "$m"): no release $version"
    grep -q '<project_license>MIT</project_license>' "$m" || fail "$(basename "$m"): code licence"
    grep -q '<metadata_license>CC0-1.0</metadata_license>' "$m" || fail "$(basename "$m"): metadata licence"
    [[ $(basename "$m") == io.github.pontrec.Pontrec.metainfo.xml ]] || fail "metainfo id $(basename "$m")"
    ok "$(basename "$m") launches $launchable"
done

# A manual page per program, and the changelog of this version.
for program in Pontrec Tabulo; do
    page=$root/usr/share/man/man1/$program.1.gz
    if [[ -f $page ]] && gzip -t "$page" && zcat "$page" | grep -q "^\.TH ${program^^} 1"; then
        for option in --version --help; do
            zcat "$page" | sed 's/\\-/-/g' | grep -q -- "$option" || fail "$program.1 lacks $option"
        done
        ok "$program.1"
    else
        fail "no manual page usr/share/man/man1/$program.1.gz"
    fi
done
zcat "$root/usr/share/man/man1/Tabulo.1.gz" | sed 's/\\-/-/g' | grep -q -- --recorder-data ||
    fail "Tabulo.1 lacks --recorder-data"
changelog=$root/usr/share/doc/pontrec/changelog.gz
if [[ -f $changelog ]]; then
    zcat "$changelog" >"$tmp/changelog"
    [[ $(dpkg-parsechangelog -l "$tmp/changelog" -S Version) == "$version" ]] ||
        fail "changelog's version is not $version"
    [[ $(dpkg-parsechangelog -l "$tmp/changelog" -S Source) == pontrec ]] || fail "changelog's source"
else
    fail "no usr/share/doc/pontrec/changelog.gz"
fi

# The modules are the programs' own: no maintainer script runs ldconfig for them.
dpkg-deb -e "$deb" "$tmp/control"
for script in postinst postrm preinst prerm; do
    [[ -f $tmp/control/$script ]] && grep -q ldconfig "$tmp/control/$script" &&
        fail "$script calls ldconfig"
done
long=$(dpkg-deb -f "$deb" Description | awk 'length($0) >= 80')
[[ -z $long ]] || fail "description lines of 80 characters or more: $long"

# Hardening: position-independent, relocations read-only and bound at start-up, the stack
# protector; the fortified calls in the programs. Of the C functions with a checked form
# (lintian's list of them) the modules call only read(), into a buffer sized at run time, as
# the package's lintian overrides say: a module that comes to call another must be looked at.
fortifiable=/usr/share/lintian/data/binaries/hardened-functions
[[ -f $fortifiable ]] || fail "no $fortifiable (lintian's list of fortifiable functions)"
for elf in "$root/usr/bin/Pontrec" "$root/usr/bin/Tabulo" "$root/usr/bin/$module_subdir"/*.so; do
    name=${elf#"$root"/}
    headers=$(readelf -lhd --wide "$elf")
    symbols=$(readelf --dyn-syms --wide "$elf")
    [[ $headers == *GNU_RELRO* ]] || fail "$name: no RELRO"
    [[ $headers == *BIND_NOW* || $headers == *"Flags: NOW"* ]] || fail "$name: not bound at start-up"
    [[ $headers == *"DYN ("* ]] || fail "$name: not position-independent"
    [[ $symbols == *__stack_chk_fail* ]] || fail "$name: no stack protector"
    [[ $elf == *.so ]] || grep -qE '__[a-z0-9_]+_chk(@| )' <<<"$symbols" || fail "$name: no fortified calls"
    if [[ $elf == *.so && -f $fortifiable ]]; then
        called=$(nm -D --undefined-only "$elf" | awk '{print $NF}' | sed 's/@.*//' | sort -u)
        unfortified=$(grep -v '^#' "$fortifiable" | grep . | sort -u | comm -12 - <(echo "$called"))
        [[ -z $unfortified || $unfortified == read ]] ||
            fail "$name calls functions that have a fortified form: $unfortified"
    fi
    # Debian's packages leave out the compiler's notes.
    if readelf -S --wide "$elf" | grep -q ' \.comment '; then
        fail "$name: a .comment section"
    fi
done
ok "hardened: programs and modules"

if lintian --display-info --fail-on error,warning "$deb" >"$tmp/lintian.log" 2>&1; then
    ok "lintian: no error, no warning"
else
    cat "$tmp/lintian.log" >&2
    fail "lintian"
fi
# Of its notes, those this package has answered: the section stripped, the override given.
if grep -E 'binary-has-unneeded-section|hardening-no-fortify-functions' "$tmp/lintian.log"; then
    fail "lintian notes what the package answers"
fi

copyright=$root/usr/share/doc/pontrec/copyright
grep -q '^MIT License' "$copyright" 2>/dev/null || fail "usr/share/doc/pontrec/copyright is not the MIT licence"
cmp -s "$copyright" "$(dirname "$0")/../../LICENSE" || fail "copyright differs from LICENSE"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed"
