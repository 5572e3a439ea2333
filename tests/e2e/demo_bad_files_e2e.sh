#!/usr/bin/env bash
# Files that are no good recordings, and the command line's own answers: each bad file gives one
# line on stderr naming it and what is wrong, exit 2, and nothing written. The game runs without
# a display here: had it gone past the check to open a window, it would have ended with 255.
. "$E2E_LIB"

e2e_make_run_dir
good="$VORPLEX_SOURCE_DIR/tests/replay/duel_hard.vrec"
size=$(stat -c %s "$good")
header=380   # a recording from start-up: its header's bytes

cut() { head -c "$1" "$good" >"$2"; }
flip() { cp "$good" "$2"; printf '\x5a' | dd of="$2" bs=1 seek="$1" conv=notrunc status=none; }

: >empty.vrec
cut 3 cut_magic.vrec
cut 200 cut_header.vrec
cut "$header" cut_no_ticks.vrec
cut $((size - 1)) cut_last_byte.vrec
flip 40 flip_header.vrec
flip $((header + 100)) flip_ticks.vrec
flip 4 other_format.vrec
head -c 3000 /dev/urandom >random.vrec
# Well-formed files with hostile content: the header's check value is made again over the
# changed bytes (gzip's trailer holds the CRC-32 of its input, little-endian as here).
reseal() { head -c $((header - 4)) "$1" | gzip -c | tail -c 8 | head -c 4 | dd of="$1" bs=1 seek=$((header - 4)) conv=notrunc status=none; }
cp "$good" difficulty.vrec
printf '\x00\xe1\xf5\x05' | dd of=difficulty.vrec bs=1 seek=48 conv=notrunc status=none   # difficulty 100000000
reseal difficulty.vrec
cp "$good" escapes.vrec
printf '\x1b]0;owned\x07\x1b[2J\x00' | dd of=escapes.vrec bs=1 seek=6 conv=notrunc status=none   # the version
reseal escapes.vrec
printf 'Not a recording, just a few words\n' >text.vrec
mkdir dir.vrec

# file | what the line must say
cases="empty.vrec|is empty, not a recording
cut_magic.vrec|is not a recording
cut_header.vrec|is cut short: its header is incomplete
cut_no_ticks.vrec|is cut short: some of its ticks are missing
cut_last_byte.vrec|is cut short: some of its ticks are missing
flip_header.vrec|is damaged: its header does not match its check value
flip_ticks.vrec|is damaged: its ticks do not match their check value
other_format.vrec|is a recording of another format
random.vrec|is not a recording
text.vrec|is not a recording
dir.vrec|is a directory, not a recording
missing.vrec|cannot be read"

run_bad()
{
    local option=$1 file=$2 says=$3
    env -u DISPLAY HOME="$E2E_HOME" "$VORPLEX_BIN" "$option" "$file" >out.txt 2>err.txt
    local status=$?
    [ "$status" = 2 ] || e2e_fail "$option $file: exit status $status, expected 2 ($(cat err.txt))"
    [ "$(wc -l <err.txt)" = 1 ] || e2e_fail "$option $file: stderr is not one line: $(cat err.txt)"
    grep -qF "$file $says" err.txt || e2e_fail "$option $file: says \"$(cat err.txt)\", not \"$file $says\""
    [ -s out.txt ] && e2e_fail "$option $file: printed on stdout: $(cat out.txt)"
    return 0
}

while IFS='|' read -r file says; do
    run_bad --play "$file" "$says"
done <<<"$cases"
run_bad --timedemo flip_ticks.vrec "is damaged: its ticks do not match their check value"
run_bad --timedemo difficulty.vrec "holds a setting this game does not take (difficulty 100000000)"
run_bad --play escapes.vrec 'was recorded by another version of the game (\x1b]0;owned\x07\x1b[2J; this is'
LC_ALL=C grep -q '[[:cntrl:]]' err.txt && e2e_fail "a recording's version reached the terminal raw: $(od -c err.txt)"

# Nothing was written: no settings, tables, last game or data directory.
for file in vorplex.cfg scores.save last.vrec; do
    [ -e "$file" ] && e2e_fail "a refused recording left $file behind"
done
[ -z "$(ls -A "$E2E_HOME")" ] || e2e_fail "a refused recording wrote into HOME: $(ls -A "$E2E_HOME")"

# --help and --version answer on stdout; anything else is a usage error on stderr.
env -u DISPLAY "$VORPLEX_BIN" --version >out.txt 2>err.txt || e2e_fail "--version: exit status $?"
grep -qxE 'vorplex [0-9]+\.[0-9]+\.[0-9]+' out.txt || e2e_fail "--version printed: $(cat out.txt)"
env -u DISPLAY "$VORPLEX_BIN" --help >out.txt 2>err.txt || e2e_fail "--help: exit status $?"
grep -q '^usage: vorplex \[--record FILE | --play FILE | --timedemo FILE | --help | --version\]$' out.txt ||
    e2e_fail "--help printed: $(cat out.txt)"
for args in "--fullscreen" "--play" "game.vrec" "--version --help"; do
    # shellcheck disable=SC2086
    env -u DISPLAY "$VORPLEX_BIN" $args >out.txt 2>err.txt
    status=$?
    [ "$status" = 2 ] || e2e_fail "vorplex $args: exit status $status, expected 2"
    grep -q '^usage: vorplex' err.txt || e2e_fail "vorplex $args: no usage on stderr: $(cat err.txt)"
    [ -s out.txt ] && e2e_fail "vorplex $args: printed on stdout"
done
env -u DISPLAY "$VORPLEX_BIN" --record /nonexistent-dir/x.vrec >out.txt 2>err.txt
status=$?
[ "$status" = 2 ] || e2e_fail "--record into a missing directory: exit status $status, expected 2"
grep -q 'cannot record into /nonexistent-dir/x.vrec' err.txt || e2e_fail "--record: says $(cat err.txt)"

e2e_pass "bad recordings and bad arguments are refused with their own line and exit 2, nothing written"
