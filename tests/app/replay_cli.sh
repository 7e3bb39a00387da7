#!/bin/sh
# realmwave --replay from the command line: 0 when the run plays back to its end, 1 when it
# diverges (naming the frame), 2 with one line when the file cannot play.
#   replay_cli.sh REALMWAVE SCRIPT WORKDIR
set -u
game=$1 script=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
fail() { echo "replay_cli: $*" >&2; exit 1; }

"$game" --headless --script "$script" --record "$work/run.rwr" --data-dir "$work/home" --fresh-data >/dev/null ||
    fail "recording the script failed"
"$game" --headless --replay "$work/run.rwr" >"$work/out" 2>&1 || fail "the recorded run did not play back: $(tail -1 "$work/out")"

# The script form of a replay plays anywhere: its build and data are only noted.
"$game" --replay-to-script "$work/run.rwr" >"$work/run.rws" || fail "--replay-to-script failed"
grep -q '^# recorded with: build ' "$work/run.rws" || fail "the script form keeps no build"

# A damaged copy: one hash changed, its check left as it was.
sed '0,/^checkpoint 0 /s/^checkpoint 0 ./checkpoint 0 x/' "$work/run.rwr" >"$work/damaged.rwr"
"$game" --headless --replay "$work/damaged.rwr" >"$work/out" 2>&1
status=$?
[ $status -eq 2 ] || fail "a damaged replay exited $status, not 2"
[ "$(wc -l <"$work/out")" -eq 1 ] || fail "a damaged replay said more than one line: $(cat "$work/out")"
grep -q "is damaged" "$work/out" || fail "unexpected refusal: $(cat "$work/out")"

# Cut short.
head -c 2000 "$work/run.rwr" >"$work/cut.rwr"
"$game" --headless --replay "$work/cut.rwr" >"$work/out" 2>&1
[ $? -eq 2 ] && grep -q "cut short" "$work/out" || fail "a cut replay was not refused: $(cat "$work/out")"

# A script whose checkpoint does not hold: exit 1, with the frame.
printf 'replay 1\nscene village\nframes 2\ncheckpoint 3 0000000000000000\nend 3 0000000000000000\n' >"$work/body"
"$game" --headless --script "$work/body" --data-dir "$work/home2" --fresh-data >"$work/out" 2>&1
status=$?
[ $status -eq 1 ] && grep -q "diverged at frame 3" "$work/out" || fail "a wrong checkpoint exited $status: $(cat "$work/out")"
echo "replay_cli: ok"
