#!/usr/bin/env bash
# scripts/check-readme.sh README BUILD_DIR EXECUTABLES [CTEST]
# Checks that what a README shows in code (`spans` and ``` blocks) works when copied into a shell
# at the repository root:
#   - every path (a word with a "/") exists: in the source tree, or, when it starts with build/,
#     in BUILD_DIR, or it is a program the build makes (EXECUTABLES lists them, one a line), or a
#     file the games write as they are played; a path ending in "/" is a folder; "<game>" stands
#     for each game in turn;
#   - every ctest command runs in the build folder (--test-dir build), and its -R pattern, and
#     every test name or component prefix shown ("velmora.", "platform.BareXDisplay.*"), matches
#     registered tests;
#   - ./play names a game the build makes;
#   - a script it names (a file of the source tree starting with "#!") is executable, so that
#     pasting its path runs it.
# One line per fault, "README:line: what"; status 1 with faults, 77 when only tests that are not
# built yet could not be looked up (a partial build), else 0.
set -euo pipefail
readme=$1 build_dir=$2 executables=$3 ctest=${4:-ctest}
cd "$(dirname "$0")/.."

games=(quorvel velmora voltline)
components='platform|quorvel|velmora|voltline|assetgen'
# Written by the games as they are played, not by the build.
played_files=(build/run/velmora/save/progress.xml build/run/velmora/save/progress.xml.damaged)

faults=0 unbuilt=0 line_number=0
fault() {
  echo "$readme:$line_number: $1"
  faults=$((faults + 1))
}

# The number of registered tests whose name matches the pattern; "unbuilt" when none does but
# some test programs are not built yet.
tests_matching() {
  local count all
  count=$("$ctest" --test-dir "$build_dir" -N -R "$1" 2>/dev/null | sed -n 's/^Total Tests: //p')
  all=$("$ctest" --test-dir "$build_dir" -N 2>/dev/null)
  if [ "${count:-0}" -eq 0 ] && grep -q '_NOT_BUILT$' <<<"$all"; then
    echo unbuilt
  else
    echo "${count:-0}"
  fi
}

check_tests() {  # pattern, what the README shows
  local found
  found=$(tests_matching "$1")
  if [ "$found" = unbuilt ]; then
    echo "$readme:$line_number: not checked, some test programs are not built: $2"
    unbuilt=$((unbuilt + 1))
  elif [ "$found" -eq 0 ]; then
    fault "no test matches $2"
  fi
}

exists() {  # a path from the repository root, maybe with a "*"
  local path=$1 match
  if [ "$path" = build ] || [ "${path#build/}" != "$path" ]; then
    local built="$build_dir/${path#build}"
    built=${built%/}
    for played in "${played_files[@]}"; do [ "$path" = "$played" ] && return 0; done
    grep -qxF "$(realpath -m "$built")" "$executables" && return 0
    path=$built
  fi
  for match in $path; do
    if [ "${1%/}" != "$1" ]; then [ -d "$match" ] && return 0; else [ -e "$match" ] && return 0; fi
  done
  return 1
}

# True for a path in a game's run folder while that game is not built yet (a partial build): the
# build makes the folder together with the game.
run_folder_unbuilt() {
  local path=$1 game
  for game in "${games[@]}"; do
    if [ "${path#build/run/$game/}" != "$path" ] && [ ! -e "$build_dir/run/$game/$game" ]; then
      return 0
    fi
  done
  return 1
}

unquoted() {  # a shell word without its quotes
  local word=${1//\"/}
  echo "${word//\'/}"
}

check_ctest() {  # the words of a ctest command
  local words=("$@") i has_dir=no
  for ((i = 0; i < ${#words[@]}; i++)); do words[i]=$(unquoted "${words[i]}"); done
  for ((i = 1; i < ${#words[@]}; i++)); do
    case ${words[i]} in
      --test-dir) [ "${words[i + 1]:-}" = build ] && has_dir=yes ;;
      -R) check_tests "${words[i + 1]:-}" "-R '${words[i + 1]:-}'" ;;
    esac
  done
  [ "$has_dir" = yes ] || fault "ctest without --test-dir build finds no tests at the root: ${words[*]}"
}

check_code() {  # one code span or code line
  local code=$1 game
  if [[ $code == *"<game>"* ]]; then
    for game in "${games[@]}"; do check_code "${code//<game>/$game}"; done
    return
  fi
  local words=() word
  read -ra words <<<"$code"
  [ ${#words[@]} -gt 0 ] || return 0
  # A test name or a component prefix, alone in its span.
  if [ ${#words[@]} -eq 1 ] && [[ ${words[0]} =~ ^($components)\.[A-Za-z0-9_/.*]*$ ]]; then
    local pattern=${words[0]//./\\.}
    check_tests "^${pattern//\*/.*}" "${words[0]}"
    return
  fi
  # The command, after any VAR=value settings.
  local first=0
  while [ $first -lt ${#words[@]} ] && [[ ${words[first]} =~ ^[A-Z_]+= ]]; do first=$((first + 1)); done
  [ $first -lt ${#words[@]} ] || return 0
  case ${words[first]} in
    ctest) check_ctest "${words[@]:first}" ;;
    ./play)
      game=${words[first + 1]:-quorvel}
      exists "build/run/$game/$game" || fault "./play $game: the build makes no game $game"
      ;;
  esac
  local skip=no
  for word in "${words[@]}"; do
    if [ $skip = yes ]; then skip=no; continue; fi
    [ "$word" = -R ] && skip=yes
    word=${word#(}
    word=${word%[,;:)]}
    word=$(unquoted "$word")
    case $word in -* | \<* | *=* | *'$'* | *://*) continue ;; esac
    [[ $word == */* ]] || continue
    word=${word#./}
    if exists "$word"; then
      if [ -f "$word" ] && [ ! -x "$word" ] && [ "$(head -c 2 "$word")" = '#!' ]; then
        fault "a script that is not executable: $word"
      fi
      continue
    fi
    if run_folder_unbuilt "$word"; then
      echo "$readme:$line_number: not checked, its game is not built: $word"
      unbuilt=$((unbuilt + 1))
    else
      fault "no such path from the repository root: $word"
    fi
  done
}

in_block=no
while IFS= read -r line || [ -n "$line" ]; do
  line_number=$((line_number + 1))
  if [[ $line =~ ^\`\`\` ]]; then
    [ $in_block = yes ] && in_block=no || in_block=yes
    continue
  fi
  if [ $in_block = yes ]; then
    check_code "${line%%#*}"
  else
    while IFS= read -r span; do
      [ -n "$span" ] && check_code "${span:1:${#span}-2}"
    done < <(grep -o '`[^`]*`' <<<"$line" || true)
  fi
done <"$readme"

if [ $faults -gt 0 ]; then exit 1; fi
if [ $unbuilt -gt 0 ]; then exit 77; fi
echo "$readme: every path and command works from the repository root"
