#!/usr/bin/env bash
# Builds QIRO, installs the tree and runs one demo case in batch in its work folder wrk/work:
# TORVALE, then VESTIN and GUNDRA, each as far as it is built, the way the menu's batch runner
# runs a case. Ends with a non-zero status when a program fails.
# Then PLORINE writes the external dose-rate grids of air submersion, soil surface and infinite
# soil for the demo nuclides into dat/ext.
#   bash tools/demo.sh [install folder]               build, install (default ./install), run
#   bash tools/demo.sh --run-only <install folder>    run the case on an installed tree
# As root it first installs the packages a fresh Debian 12 machine lacks. The build folder is
# ./build, or $QIRO_DEMO_BUILD when set.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/casedat.sh
crlf() { printf '%s\r\n' "$@"; }
src=$(pwd)

run_only=0
if [ "${1:-}" = "--run-only" ]; then
  run_only=1
  shift
  [ $# -eq 1 ] || { echo "Usage: bash tools/demo.sh --run-only <install folder>" >&2; exit 2; }
fi
prefix_given=${1:-}
prefix=$(realpath -m "${1:-install}")

# The demo case: Sr-90 (with its daughter Y-90) ingested at 1 year and as an adult, absorbed dose.
job=DEMO
nuclide=Sr-90
route=g
dose=A
chain_length=0
kinetics=S
ages=(365 7300)
exposure=e

# INI records hold paths of at most 64 characters (and the request file passes the decay-data
# index path to VESTIN in 64 columns): a longer install folder would give the programs cut paths.
longest_ini_path() {
  local root=$1 longest="" value
  shift
  while IFS= read -r value; do
    value=${value//@QIRO_ROOT@/$root}
    [ ${#value} -gt ${#longest} ] && longest=$value
  done < <(grep -ho "'[^']*'" "$@" | tr -d "'\r")
  echo "$longest"
}
check_ini_paths() {
  local root=$1 longest
  shift
  longest=$(longest_ini_path "$root" "$@")
  if [ ${#longest} -gt 64 ]; then
    echo "The install folder $root is too long: INI files hold paths of at most 64 characters," >&2
    echo "and $longest has ${#longest}. Choose a shorter folder, for example:" >&2
    echo "  bash tools/demo.sh /tmp/qiro" >&2
    exit 1
  fi
}

# Without a folder named, the tree goes into ./install, or into /tmp/qiro-demo when ./install
# lies too deep for those paths.
if [ $run_only -eq 0 ] && [ -z "$prefix_given" ]; then
  longest=$(longest_ini_path "$prefix" "$src"/data/ini/*.in)
  if [ ${#longest} -gt 64 ]; then
    prefix=/tmp/qiro-demo
    echo "The repository lies too deep for the installed paths; installing into $prefix"
  fi
fi

if [ $run_only -eq 0 ]; then
  check_ini_paths "$prefix" "$src"/data/ini/*.in
  build=${QIRO_DEMO_BUILD:-build}
  bash .ci/run --deps
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQIRO_BUILD_TESTS=OFF -DQIRO_BUILD_BENCH=OFF
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)"
  cmake --install "$build" --prefix "$prefix"
  echo
  echo "QIRO installed in $prefix"
fi

[ -d "$prefix/ini" ] && [ -d "$prefix/dat" ] || { echo "No installed QIRO tree in $prefix" >&2; exit 1; }
check_ini_paths "$prefix" "$prefix"/ini/*.INI
work="$prefix/wrk/work"
mkdir -p "$work"
cd "$work"
shopt -s nullglob nocaseglob

# Case files of an earlier demo run go first, as the menu clears them before a case.
# (A one-character bracket makes a name a pattern, so that it matches in any letter case.)
rm -f -- \$BATCH.DI[R] \$casedat.in[p] \$StemNam.DI[R] "$job".* *.SEE *.REQ *.LOG "${nuclide}"?"${route}"_.*
rm -f -- RSKRSK.RS[K] \$externl.di[r] "${job}X".*

# The batch runner's files for one case: the job name, the batch log with its case line, and
# the four records of the case (biokinetic folder from QIROMENU.INI, as the menu takes it).
bio_folder=$(sed -n 2p "$prefix/ini/QIROMENU.INI" | tr -d '\r' | sed 's/ *$//')
bio_path="..\\..\\dat$bio_folder"
amad=" 0.0E+00"
write_batch_case "$job" \
  "$(printf 'Case =%-6s%-7s %s %s%3d %s%3d%s %s%6.3f %-8s' ' 1' "$nuclide" "$route" "$dose" \
       "$chain_length" "$kinetics" "${#ages[@]}" "$exposure" ' ' 0 '')" \
  "$(printf '%-7s %s %s%3d %s%3d' "$nuclide" "$route" "$dose" "$chain_length" "$kinetics" "${#ages[@]}")" \
  "$(printf '%-33s%-9s%-9s%s' "$bio_path" '' '' "$bio_path")" \
  "$(printf '%5d' "${ages[@]}")" \
  "$(printf '%s %s%8s %-8s' "$exposure" ' ' "$amad" '')"

echo
echo "Demo case: $nuclide, ingestion, ages ${ages[*]} days, absorbed dose (job $job)"
console=$(mktemp)
trap 'rm -f "$console"' EXIT
ran=0
for program in torvale vestin gundra halbern; do
  if [ ! -x "$prefix/bin/$program" ]; then
    echo "  $program: not built"
    continue
  fi
  ran=$((ran + 1))
  status=0
  "../../bin/$program" batch < /dev/null > "$console" 2>&1 || status=$?
  case $program in
    torvale) wanted=("$nuclide"?"$route"_.AC[T]) what="activity file" ;;
    vestin) wanted=(*.SEE) what="SEE file" ;;
    gundra) wanted=(*.DRT *.HRT) what="dose-rate file" ;;
    halbern) wanted=("$job".TA[B]) what="risk table" ;;
  esac
  if [ $status -ne 0 ] || [ ${#wanted[@]} -eq 0 ]; then
    if [ $status -ne 0 ]; then
      echo "  $program FAILED (exit status $status). Its messages:"
    else
      echo "  $program FAILED: it wrote no $what. Its messages:"
    fi
    sed 's/\r$//; s/^/    /' "$console"
    logs=(*.LOG)
    [ ${#logs[@]} -eq 0 ] || echo "  Case log: $work/${logs[0]}"
    exit 1
  fi
  echo "  $program: done"
done
[ $ran -gt 0 ] || { echo "No program of the chain is built yet."; exit 0; }

echo
echo "Results are in $work:"
for f in *; do
  case $f in \$*) ;; *) echo "  $f" ;; esac
done

# The committed effective dose per unit intake of each age, from the effective-dose block of
# each dose-rate file.
caselist=(\$StemNam.DI[R])
[ ${#caselist[@]} -gt 0 ] || { echo "No case list \$StemNam.DIR was written." >&2; exit 1; }
k=0
while IFS= read -r stem; do
  stem=${stem%$'\r'}
  [ "$stem" = "End List" ] && break
  age=${ages[$k]}
  k=$((k + 1))
  files=("$stem".DR[T] "$stem".HR[T])
  [ ${#files[@]} -gt 0 ] || continue
  e50=$(awk '/^Effective Dose Rate/ { eff = 1 } eff && /^Committed Dose/ { sub(/\r$/, ""); print; exit }' "${files[0]}")
  [ -z "$e50" ] || echo "Age $age d ($stem): ${e50/Committed Dose/committed effective dose}"
done < "${caselist[0]}"

# Risk per Bq intake over the whole life (HALBERN's fifth age group), both sexes: the .tab row
# for the second ingestion pathway, the .tap row for the first.
for table in "$job".TA[B] "$job".TA[P]; do
  echo "Risk table $table:"
  sed 's/\r$//; s/^/  /' "$table"
done

# External dose-rate grids of the demo nuclides (PLORINE) for the three geometries HALBERN's
# external mode reads: air submersion, soil surface, infinitely thick soil. The list EXTDEMO.INP
# holds the nuclides in the order of the grid index. An existing grid file is rewritten.
if [ -x "$prefix/bin/plorine" ]; then
  echo
  cp "$prefix/dat/ext/EXTDEMO.INP" .
  for geometry in "a dfful.sub" "s s dffulsur.grd" "s v I dffulinf.grd"; do
    grid=${geometry##* }
    answers=$(printf 'f\nEXTDEMO\n%s\n' "${geometry% *}" | tr ' ' '\n')
    [ -e "$prefix/dat/ext/$grid" ] && answers+=$'\nn\ny'
    status=0
    printf '%s\n' "$answers" | "../../bin/plorine" > "$console" 2>&1 || status=$?
    if [ $status -ne 0 ]; then
      echo "  plorine ($grid) FAILED (exit status $status). Its messages:"
      sed 's/\r$//; s/^/    /' "$console"
      rm -f EXTDEMO.INP
      exit 1
    fi
    echo "  plorine: $prefix/dat/ext/$grid"
  done
  rm -f EXTDEMO.INP
  # Risk per unit external exposure of two demo nuclides from those grids (HALBERN's external
  # batch mode: the case lines of the job's .inp file).
  if [ -x "$prefix/bin/halbern" ]; then
    crlf "${job}X" > '$BATCH.DIR'
    : > '$externl.dir'
    crlf "BATCH CODES" "CASE INPUT" "Cs-137" "Co-60" "END CASE" > "${job}X.inp"
    status=0
    "../../bin/halbern" batch < /dev/null > "$console" 2>&1 || status=$?
    rm -f -- \$externl.di[r] "${job}X.inp"
    tabs=("${job}X".TA[B])
    if [ $status -ne 0 ] || [ ${#tabs[@]} -eq 0 ]; then
      echo "  halbern (external) FAILED (exit status $status). Its messages:"
      sed 's/\r$//; s/^/    /' "$console"
      exit 1
    fi
    echo
    echo "External risk table ${tabs[0]}:"
    sed 's/\r$//; s/^/  /' "${tabs[0]}"
  fi
fi

# As the batch runner does at the end of a batch, its control files go.
rm -f -- \$BATCH.DI[R] \$casedat.in[p] \$StemNam.DI[R]
exit 0
