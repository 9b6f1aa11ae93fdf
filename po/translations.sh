#!/usr/bin/env bash
# The diary's catalogue of translations, po/ja.po, against the texts of the code.
#
#   po/translations.sh check    every text has its Japanese, none is stale or fuzzy
#   po/translations.sh update   adds the code's new texts to po/ja.po (empty, to be
#                               translated), marks changed ones fuzzy, drops gone ones
#
# The texts are those the code marks with Translated, TranslatedIn, TranslatableText
# and TranslatableTextIn (platform/kernel/Translation.h) in the diary's folders; Replix keeps its English.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
folders=(app calendar calpanel export prefs storage text window yearwindow
         platform/app platform/interface platform/kernel platform/storage)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

extract() {
  find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort > "$work/files"
  xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Translated \
    --keyword=TranslatedIn:1c,2 --keyword=TranslatableText \
    --keyword=TranslatableTextIn:1c,2 --add-comments=TRANSLATORS: \
    --add-location=file --sort-by-file --package-name=PlennaDiary --files-from="$work/files" \
    --output="$1"
  [ -f "$1" ] || printf 'msgid ""\nmsgstr "Content-Type: text/plain; charset=UTF-8\\n"\n' > "$1"
}

# English written straight into the interface, without Translated(): a literal given
# as a window's title, an alert's text or button, a menu's or control's label, a
# tooltip or an accessible name. Listed as "file: text".
unmarked() {
  # One keyword names one argument to xgettext: a run for each argument's place.
  local by_place=(
    "BAlert BMenu BMenuItem SetLabel SetTitle SetText SetToolTip SetAccessibleLabel SetAccessibleDescription Alert Note"
    "BAlert BWindow Alert"
    "BAlert BButton BCheckBox BStringView"
    "BAlert"
    "BAlert")
  find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) -print | grep -v '^platform/' |
    LC_ALL=C sort > "$work/ui-files"
  local place keyword keywords
  for place in 1 2 3 4 5; do
    keywords=()
    for keyword in ${by_place[$((place - 1))]}; do keywords+=("--keyword=$keyword:$place"); done
    rm -f "$work/unmarked.pot"
    xgettext --language=C++ --from-code=UTF-8 --keyword= "${keywords[@]}" --add-location=file \
      --files-from="$work/ui-files" --output="$work/unmarked.pot" 2>/dev/null || true
    [ -f "$work/unmarked.pot" ] || continue
    msgattrib --no-wrap "$work/unmarked.pot" 2>/dev/null |
      awk '/^#: /{where=substr($0, 4)} /^msgid /{if ($0 != "msgid \"\"" && $0 ~ /[A-Za-z]/) print where ": " substr($0, 7)}'
  done | LC_ALL=C sort -u
}

# One entry a paragraph: its context (if any) and English, for the messages below.
entries() {
  msgattrib --no-wrap --no-location "$@" 2>/dev/null |
    awk '/^msgctxt /{c=$0} /^msgid /{if ($0 != "msgid \"\"") print (c ? c " " : "") $0; c=""}'
}

case "${1:-}" in
update)
  extract "$work/plenna-diary.pot"
  msgmerge --quiet --update --backup=none --no-wrap --add-location=file "po/ja.po" \
    "$work/plenna-diary.pot"
  msgattrib --no-obsolete --no-wrap --output-file=po/ja.po po/ja.po
  # The catalogue changes only where its texts do, for merges without needless conflicts.
  sed -i '/^"POT-Creation-Date:/d; /^"Report-Msgid-Bugs-To:/d' po/ja.po
  echo "po/ja.po now holds every text of the code; translate those with an empty msgstr"
  echo "and those marked fuzzy, then run: po/translations.sh check"
  ;;
check)
  extract "$work/plenna-diary.pot"
  entries --no-obsolete "$work/plenna-diary.pot" | LC_ALL=C sort -u > "$work/code"
  entries --no-obsolete --translated --no-fuzzy po/ja.po | LC_ALL=C sort -u > "$work/done"
  entries --no-obsolete po/ja.po | LC_ALL=C sort -u > "$work/listed"
  entries --only-fuzzy po/ja.po | LC_ALL=C sort -u > "$work/fuzzy"
  LC_ALL=C comm -23 "$work/code" "$work/done" > "$work/missing"
  LC_ALL=C comm -13 "$work/code" "$work/listed" > "$work/stale"
  failed=0
  if [ -s "$work/missing" ]; then
    echo "These texts of the code have no Japanese translation (or only a fuzzy one) in po/ja.po:"
    sed 's/^/  /' "$work/missing"
    failed=1
  fi
  if [ -s "$work/stale" ]; then
    echo "po/ja.po translates texts that the code no longer has:"
    sed 's/^/  /' "$work/stale"
    failed=1
  fi
  unmarked > "$work/unmarked"
  if [ -s "$work/unmarked" ]; then
    echo "These texts reach the interface in English whatever the language: mark each in the"
    echo "code with Translated(\"...\") (a menu's with TranslatedIn(\"menu\", \"...\")):"
    sed 's/^/  /' "$work/unmarked"
    failed=1
  fi
  if ! msgfmt --check --output-file=/dev/null po/ja.po 2> "$work/msgfmt"; then
    echo "po/ja.po does not build:"
    sed 's/^/  /' "$work/msgfmt"
    failed=1
  fi
  if [ "$failed" -ne 0 ]; then
    cat <<'HOW'

To add the translations:
  1. po/translations.sh update
     (puts every new text into po/ja.po with an empty msgstr, marks texts whose English
     changed "#, fuzzy", and drops texts the code no longer has)
  2. In po/ja.po give each empty msgstr its Japanese, short, as Japanese desktop software
     words it (保存, キャンセル, 保存しますか？); a "menu" text ends with the letter that
     chooses it, one no other item of its menu takes ("ファイル(F)", "検索(F)..."); keep
     every %s and %d of the English (or number them, %1$s %2$s, to change their order).
     For a fuzzy entry, mend the translation and delete its "#, fuzzy" line.
  3. po/translations.sh check   (the ctest test TranslationsAreComplete runs it)
A text of the interface is marked in the code with Translated("..."), a menu's with
TranslatedIn("menu", "..."): see docs/translations.md.
HOW
    exit 1
  fi
  echo "Every text of the code has its Japanese translation in po/ja.po."
  ;;
*)
  sed -n '2,9p' "$0"
  exit 2
  ;;
esac
