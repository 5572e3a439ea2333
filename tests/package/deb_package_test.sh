#!/usr/bin/env bash
# The Debian package: built with cpack from this build tree into a scratch folder, unpacked with
# dpkg-deb -x into a scratch root (never installed into the machine), and judged:
#   - its name, version, section and the dependencies dpkg-shlibdeps read off the program;
#   - its file list, file for file, with the modes Debian expects;
#   - lintian (no errors), desktop-file-validate, appstreamcli validate, and the manual page
#     through groff -ww and man -l without a warning;
#   - the program's --version, the newest entries of the changelog and of the AppStream
#     releases, and the manual page name the project's version;
#   - the unpacked usr/games/vorplex started under Xvfb with a fresh HOME from an empty folder:
#     it finds its own sounds, reaches the title, closes cleanly and keeps its files in the
#     fresh ~/.local/share/vorplex.
# Environment (from tests/package/CMakeLists.txt): VORPLEX_VERSION, VORPLEX_APPSTREAM_ID and what
# tests/e2e/lib.sh needs.
. "$E2E_LIB"

for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli groff man; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (tools/install_deps.sh test)"
done
[ -n "${VORPLEX_VERSION:-}" ] && [ -n "${VORPLEX_APPSTREAM_ID:-}" ] ||
    e2e_fail "VORPLEX_VERSION or VORPLEX_APPSTREAM_ID is not set (run through ctest)"
e2e_require
e2e_make_run_dir

# --- Build it ---------------------------------------------------------------------------------
pack="$E2E_RUN_DIR/pack"
cpack --config "$VORPLEX_RUN_DIR/CPackConfig.cmake" -G DEB -B "$pack" >"$E2E_RUN_DIR/cpack.log" 2>&1 ||
    e2e_fail "cpack failed: $(tail -n 20 "$E2E_RUN_DIR/cpack.log")"
arch=$(dpkg --print-architecture)
deb="$pack/vorplex_${VORPLEX_VERSION}_${arch}.deb"
[ -f "$deb" ] || e2e_fail "no $(basename "$deb"); cpack made: $(ls "$pack"/*.deb 2>/dev/null)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vorplex ] || e2e_fail "Package: $(field Package)"
[ "$(field Version)" = "$VORPLEX_VERSION" ] || e2e_fail "Version: $(field Version), expected $VORPLEX_VERSION"
[ "$(field Architecture)" = "$arch" ] || e2e_fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || e2e_fail "Section: $(field Section), expected games"
depends=$(field Depends)
for library in liballegro4.4 libx11-6 libc6; do
    case ", $depends" in
        *", $library "* | *", $library,"* | *", $library") ;;
        *) e2e_fail "Depends does not name $library (was dpkg-shlibdeps run?): $depends" ;;
    esac
done

# --- What it holds ----------------------------------------------------------------------------
# Every file, with its mode and owner; the directories are left to dpkg-deb.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort >"$E2E_RUN_DIR/files.got"
{
    echo "-rwxr-xr-x root/root ./usr/games/vorplex"
    for wav in "$VORPLEX_RUN_DIR"/sfx/*.wav; do
        echo "-rw-r--r-- root/root ./usr/share/games/vorplex/sfx/$(basename "$wav")"
    done
    for file in applications/vorplex.desktop \
                doc/vorplex/README.md doc/vorplex/changelog.gz doc/vorplex/copyright \
                icons/hicolor/scalable/apps/vorplex.svg \
                man/man6/vorplex.6.gz \
                "metainfo/$VORPLEX_APPSTREAM_ID.metainfo.xml"; do
        echo "-rw-r--r-- root/root ./usr/share/$file"
    done
} | sort >"$E2E_RUN_DIR/files.expected"
[ "$(grep -c '/sfx/.*\.wav$' "$E2E_RUN_DIR/files.expected")" = 40 ] ||
    e2e_fail "the build holds $(ls "$VORPLEX_RUN_DIR"/sfx/*.wav | wc -l) sounds, expected 40"
diff -u "$E2E_RUN_DIR/files.expected" "$E2E_RUN_DIR/files.got" >"$E2E_RUN_DIR/files.diff" ||
    e2e_fail "the package's files differ from the games layout (- expected, + packed):
$(grep -E '^[-+][-d][-rwxs]{9} ' "$E2E_RUN_DIR/files.diff")"

root="$E2E_RUN_DIR/root"
dpkg-deb -x "$deb" "$root" || e2e_fail "dpkg-deb -x failed"
file "$root/usr/games/vorplex" | grep -q 'stripped' && ! file "$root/usr/games/vorplex" | grep -q 'not stripped' ||
    e2e_fail "the program is not stripped: $(file "$root/usr/games/vorplex")"

# --- Debian's judges --------------------------------------------------------------------------
lintian --fail-on error --tag-display-limit 0 "$deb" >"$E2E_RUN_DIR/lintian.log" 2>&1 ||
    e2e_fail "lintian reports errors:
$(cat "$E2E_RUN_DIR/lintian.log")"
# Warnings do not fail the test, but each one left is explained in docs/testing.md.
grep '^[EW]: ' "$E2E_RUN_DIR/lintian.log"
desktop-file-validate "$root/usr/share/applications/vorplex.desktop" >"$E2E_RUN_DIR/desktop.log" 2>&1 ||
    e2e_fail "desktop-file-validate: $(cat "$E2E_RUN_DIR/desktop.log")"
metainfo="$root/usr/share/metainfo/$VORPLEX_APPSTREAM_ID.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$E2E_RUN_DIR/appstream.log" 2>&1 ||
    e2e_fail "appstreamcli validate: $(cat "$E2E_RUN_DIR/appstream.log")"
grep -q "<launchable type=\"desktop-id\">vorplex.desktop</launchable>" "$metainfo" ||
    e2e_fail "the AppStream file does not launch vorplex.desktop"

page="$E2E_RUN_DIR/vorplex.6"
gunzip -c "$root/usr/share/man/man6/vorplex.6.gz" >"$page" || e2e_fail "the manual page is not gzip"
warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || e2e_fail "groff -ww warns about the manual page: $warnings"
warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/vorplex.6.gz" 2>&1 >"$E2E_RUN_DIR/man.txt")
[ -z "$warnings" ] || e2e_fail "man -l warns about the manual page: $warnings"
grep -q '^SYNOPSIS' "$E2E_RUN_DIR/man.txt" || e2e_fail "man -l rendered no SYNOPSIS"

# --- One version ------------------------------------------------------------------------------
# The package's version is the project's, and so is the program's; the history files must have
# caught up with it.
shown=$("$root/usr/games/vorplex" --version 2>&1) || e2e_fail "vorplex --version failed: $shown"
[ "$shown" = "vorplex $VORPLEX_VERSION" ] ||
    e2e_fail "vorplex --version says \"$shown\", the package is $VORPLEX_VERSION"

newest_change=$(gunzip -c "$root/usr/share/doc/vorplex/changelog.gz" | sed -n '1s/^vorplex (\([^)]*\)).*/\1/p')
[ "$newest_change" = "$VORPLEX_VERSION" ] ||
    e2e_fail "the changelog's newest entry is ${newest_change:-unreadable}, the project is $VORPLEX_VERSION"
newest_release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest_release" = "$VORPLEX_VERSION" ] ||
    e2e_fail "the AppStream file's newest release is ${newest_release:-missing}, the project is $VORPLEX_VERSION"
grep -q "^\.TH VORPLEX 6 .*\"vorplex $VORPLEX_VERSION\"" "$page" ||
    e2e_fail "the manual page does not carry version $VORPLEX_VERSION: $(grep '^\.TH' "$page")"

# --- The unpacked game ------------------------------------------------------------------------
e2e_start_x
empty="$E2E_RUN_DIR/empty"
mkdir -p "$empty"
cd "$empty" || e2e_fail "cannot enter $empty"
unset XDG_DATA_HOME
VORPLEX_BIN="$root/usr/games/vorplex"
e2e_launch
# A game that cannot find its sounds shows a message box instead of its window.
e2e_message_shown 2 && e2e_fail "the unpacked game showed a message: $(e2e_message_text)"
e2e_wait_window
sleep 0.5
e2e_expect_frame "the unpacked game's title"
e2e_close_and_expect_exit_0
data="$E2E_HOME/.local/share/vorplex"
[ -s "$data/vorplex.cfg" ] || e2e_fail "no vorplex.cfg in the fresh $data: $(ls -A "$E2E_HOME")"
[ -s "$data/scores.save" ] || e2e_fail "no scores.save in the fresh $data"
[ -z "$(ls -A "$empty")" ] || e2e_fail "files were written into the working directory: $(ls -A "$empty")"

e2e_pass "vorplex_${VORPLEX_VERSION}_${arch}.deb: games layout, lintian, validators, manual page; the unpacked game runs"
