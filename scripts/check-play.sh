#!/usr/bin/env bash
# scripts/check-play.sh : ./play, run from a copy of the repository root whose install and build
# steps only leave a mark, names a mistyped game at once without installing or building, and
# starts each real game after both steps.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$root/play" "$work/play"
for step in install-deps build; do
  printf '#!/usr/bin/env bash\necho %s >>"%s/steps"\n' "$step" "$work" >"$work/scripts/$step.sh"
done
for game in quorvel velmora voltline; do
  mkdir -p "$work/build/run/$game"
  printf '#!/usr/bin/env bash\necho "started %s in $PWD"\n' "$game" >"$work/build/run/$game/$game"
  chmod +x "$work/build/run/$game/$game"
done

faults=0
fault() { echo "check-play: $1"; faults=$((faults + 1)); }

for name in nosuchgame Velmora "velmora extra" ../run/velmora; do
  rm -f "$work/steps"
  status=0
  out=$("$work/play" "$name" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fault "'$name': exit $status, expected 1"
  grep -q "no playable program '$name'" <<<"$out" || fault "'$name': said '$out'"
  [ ! -e "$work/steps" ] || fault "'$name': ran $(tr '\n' ' ' <"$work/steps")before refusing"
done

for game in quorvel velmora voltline; do
  rm -f "$work/steps"
  out=$("$work/play" "$game" 2>&1) || fault "$game: exit $?"
  [ "$out" = "started $game in $work/build/run/$game" ] || fault "$game: said '$out'"
  [ "$(tr '\n' ' ' <"$work/steps" 2>/dev/null)" = "install-deps build " ] ||
    fault "$game: steps were '$(cat "$work/steps" 2>/dev/null)'"
done
rm -f "$work/steps"
out=$("$work/play" 2>&1) || fault "no name: exit $?"
[ "$out" = "started quorvel in $work/build/run/quorvel" ] || fault "no name: said '$out'"

[ "$faults" -eq 0 ] && echo "check-play: all cases hold"
exit $((faults > 0))
