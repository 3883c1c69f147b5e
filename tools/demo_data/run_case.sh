#!/usr/bin/env bash
# Runs one batch case through the computational programs of an installed QIRO tree, as far as
# they are built (TORVALE, then VESTIN and GUNDRA), in the work folder wrk/<case> of the tree.
#
#   run_case.sh TREE CASE 'RECORD1' 'AGES' ['RECORD4']
#     TREE     root of the installed tree (bin, ini, dat)
#     CASE     name of the work folder to create under TREE/wrk (its contents are replaced)
#     RECORD1  record 1 of the batch case file: nuclide (1-7), route (9), dose letter (11),
#              members (12-14), kinetics (16), number of ages (17-19), e.g. 'Sr-90   g A  0    1'
#     AGES     record 3: the ages in days, 5 columns each, e.g. ' 7300'
#     RECORD4  record 4 for inhalation: exposure (1), class or type (3), AMAD (4-11), e.g. 'E F   1.0'
#
#   run_case.sh --install BUILD TREE
#     installs the build folder BUILD into a new tree at TREE with cmake --install (CMAKE names
#     the cmake to use), the tree a user gets.
# QIRO_PROGRAMS names the programs to run (default: torvale vestin gundra).
# Ends with status 1 when a program fails or a result file is missing.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../casedat.sh"

if [ "${1:-}" = "--install" ]; then
  build=$2 tree=$3
  rm -rf "$tree"
  "${CMAKE:-cmake}" --install "$build" --prefix "$tree" > /dev/null
  exit 0
fi

tree=$(cd "$1" && pwd) case=$2 rec1=$3 ages=$4 rec4=${5:-}
work="$tree/wrk/$case"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
records=("$rec1" '..\..\dat\bio\demo' "$ages")
if [ -n "$rec4" ]; then records+=("$rec4"); fi
write_batch_case demo "Demo case" "${records[@]}"

shopt -s nullglob nocaseglob
status=0
for program in ${QIRO_PROGRAMS:-torvale vestin gundra}; do
  [ -x "$tree/bin/$program" ] || break
  if ! "$tree/bin/$program" batch < /dev/null > "$program.console" 2>&1; then
    echo "$program failed in $work (see $program.console and the case log)"
    status=1
    break
  fi
  case $program in
    torvale) wanted=(*.act) what="activity file" ;;
    vestin) wanted=(*.see) what="SEE file" ;;
    gundra) wanted=(*.drt *.hrt) what="dose-rate file" ;;
  esac
  if [ ${#wanted[@]} -eq 0 ]; then
    echo "$program wrote no $what in $work"
    status=1
    break
  fi
  echo "$program: done"
done
echo "Results in $work:"
ls -1 "$work" | grep -v -e '^\$' -e '\.console$' | sed 's/^/  /'
exit $status
