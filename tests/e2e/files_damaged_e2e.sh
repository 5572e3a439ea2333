#!/usr/bin/env bash
# Damaged and strange files in the working directory never stop the game: a "vorplex.cfg" the
# library's parser would loop on is set aside as vorplex.cfg.bad and a good one is written at
# exit; a directory named "scores.save" is left as it was; a pipe named "vorplex.cfg" is
# neither waited on nor replaced.
. "$E2E_LIB"

e2e_start_x
e2e_make_run_dir

# Settings the player chose, then a line in an obsolete six-byte form that hangs the parser.
printf 'radar = 0\nsize = 0\n\375\277\277\277\277\277\nsound = 20\n' > vorplex.cfg
cp vorplex.cfg damaged.copy
mkdir scores.save
echo kept > scores.save/kept

e2e_launch
e2e_wait_window
e2e_expect_window_size 640x480 "nothing of the damaged file is read: the default size"
e2e_close_and_expect_exit_0

said=$(grep -c '^vorplex.cfg is damaged: moved to vorplex.cfg.bad, the settings start from their defaults$' game.log)
[ "$said" = 1 ] || e2e_fail "expected one line on stderr about the damaged file, found $said"
cmp -s vorplex.cfg.bad damaged.copy || e2e_fail "vorplex.cfg.bad is not the damaged file as it was"
[ -f vorplex.cfg ] || e2e_fail "no good vorplex.cfg was written at exit"
LC_ALL=C grep -q '[^[:print:][:space:]]' vorplex.cfg && e2e_fail "the new vorplex.cfg is not plain text"
while read -r key want; do
    got=$(e2e_config_value "$key")
    [ "$got" = "$want" ] || e2e_fail "$key saved as '$got', expected the default '$want'"
done <<'EXPECT'
radar -1
size 2
sound 100
EXPECT
[ -d scores.save ] || e2e_fail "the directory named scores.save was replaced"
[ "$(cat scores.save/kept)" = kept ] || e2e_fail "the file inside the scores.save directory changed"
e2e_expect_no_temporary_files "a directory named scores.save"

# The good file is read the next time, with no word on stderr.
e2e_launch
e2e_wait_window
e2e_close_and_expect_exit_0
grep -q 'vorplex.cfg is' game.log && e2e_fail "a good vorplex.cfg was reported: $(grep 'vorplex.cfg is' game.log)"

# A pipe in place of the settings: the start does not wait for a writer, the exit not for a reader.
rm -f vorplex.cfg vorplex.cfg.bad
mkfifo vorplex.cfg
e2e_launch
e2e_wait_window
e2e_close_and_expect_exit_0
[ -p vorplex.cfg ] || e2e_fail "the pipe named vorplex.cfg was replaced"
grep -q '^vorplex.cfg is not a readable file' game.log || e2e_fail "the skipped pipe was not reported"

e2e_pass "damaged settings are set aside and rewritten, names that are not files are left alone"
