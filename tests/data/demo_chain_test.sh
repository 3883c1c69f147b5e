#!/usr/bin/env bash
# One batch case per intake route through the built programs on the demo data set, in a tree
# installed by cmake --install (short root: INI values hold 64 characters).
#   demo_chain_test.sh SOURCE_DIR BUILD_DIR CMAKE
set -euo pipefail
src=$1 build=$2
export CMAKE=$3
base=$(mktemp -d /tmp/qiro.XXXXXX)
trap 'rm -rf "$base"' EXIT
tree=$base/t
run=$src/tools/demo_data/run_case.sh
bash "$run" --install "$build" "$tree"
bash "$run" "$tree" sr90 'Sr-90   g A  0    2' '  100 7300'
bash "$run" "$tree" cs137 'Cs-137  h E  0    1' ' 7300' 'E F   1.0'
bash "$run" "$tree" pu239 'Pu-239  h E  0    1' ' 7300' 'O M   5.0'
bash "$run" "$tree" pu239s 'Pu-239  h E  0    1' ' 7300' 'E V     0.0 pu_ins'
bash "$run" "$tree" h3 'H-3     j E  0    1' ' 7300'
bash "$run" "$tree" ra226 'Ra-226  g E  0 i  1' ' 7300'
# Every program of the chain ended normally and said so in the case log.
for c in sr90 cs137 pu239 pu239s h3 ra226; do
  for p in TORVALE VESTIN GUNDRA; do
    [ -x "$tree/bin/${p,,}" ] || continue
    case $p in TORVALE) text="Computations ended normally" ;; *) text="Program $p ended normally" ;; esac
    grep -q "$text" "$tree"/wrk/$c/*.log || { echo "$c: no \"$text\" in the case log"; exit 1; }
  done
done
echo "demo chain: all cases ran"
