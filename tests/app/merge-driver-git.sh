#!/usr/bin/env bash
# git merging two branches of a diary through PlennaDiary --merge-year, set up as the
# README says: days changed on one side each merge cleanly (exit 0), a day changed on
# both keeps both texts and git reports the conflict (exit 1). Skipped (77) without git.
set -u
program=$(realpath "$1")
command -v git >/dev/null || { echo "SKIPPED: git is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
export HOME="$work" XDG_CONFIG_HOME="$work/.config" GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=t GIT_AUTHOR_EMAIL=t@localhost GIT_COMMITTER_NAME=t GIT_COMMITTER_EMAIL=t@localhost
cd "$work" && git init -q -b main diary && cd diary || fail "no repository"
printf '*.pn merge=plenna-diary\n*.pnj merge=plenna-diary\n*.styles merge=plenna-diary\n' >.gitattributes
git config merge.plenna-diary.name "PlennaDiary day merge"
git config merge.plenna-diary.driver "'$program' --merge-year %O %A %B"

day() { # day HEADER TEXT: puts TEXT as the day's text
  python3 - "$1" "$2" <<'PY'
import sys
header, text = sys.argv[1], sys.argv[2]
s = open('2026.pn').read()
at = s.index(header) + len(header) + 1
end = s.index('\n', at) + 1
open('2026.pn', 'w').write(s[:at] + text + '\n' + s[end:])
PY
}
python3 - <<'PY'
import datetime
d = datetime.date(2025, 12, 28)
out = []
for _ in range(54 * 7):
    out.append('**%s %2d %s**\n\n' % (d.strftime('%b'), d.day, d.strftime('%a')))
    d += datetime.timedelta(days=1)
open('2026.pn', 'w').write(''.join(out))
PY
git add . && git commit -qm year
git checkout -qb laptop
day '**Mar  9 Mon**' 'monday on the laptop' && git commit -qam laptop
git checkout -q main
day '**Mar 10 Tue**' 'tuesday on the desktop' && git commit -qam desktop
git merge -q laptop -m merge || fail "days changed on one side each did not merge cleanly"
grep -q 'monday on the laptop' 2026.pn && grep -q 'tuesday on the desktop' 2026.pn ||
  fail "a day is missing after the clean merge"

git checkout -qb again laptop
day '**Mar 11 Wed**' 'wednesday on the laptop' && git commit -qam laptop2
git checkout -q main
day '**Mar 11 Wed**' 'wednesday on the desktop' && git commit -qam desktop2
if git merge -q again -m merge2 >"$work/merge.log" 2>&1; then
  fail "a day changed on both sides was not reported"
fi
grep -q CONFLICT "$work/merge.log" || fail "git did not report the conflict: $(cat "$work/merge.log")"
python3 - <<'PY' || fail "both texts of Wednesday are not there, marked: $(grep -A3 'Mar 11' 2026.pn)"
s = open('2026.pn').read()
wed = s[s.index('**Mar 11 Wed**'):s.index('**Mar 12 Thu**')]
assert wed.startswith('**Mar 11 Wed**\nwednesday on the desktop\n=== The other version: the other branch, ')
assert wed.endswith(' ===\nwednesday on the laptop\n')
PY
grep -q '<<<<<<<' 2026.pn && fail "git's own conflict markers are in the year file"
"$program" --merge-year "$work/none" 2026.pn 2026.pn 2>/dev/null
[ $? = 2 ] || fail "a missing file is not status 2"
echo "PASS: git merges the diary by day"
