#!/usr/bin/env bash
# Builds QIRO, installs the tree and runs the demo job in its work folder.
#   bash tools/demo.sh [install folder]      (default: ./install)
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$(realpath -m "${1:-install}")

bash .ci/run --deps
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQIRO_BUILD_TESTS=OFF -DQIRO_BUILD_BENCH=OFF
cmake --build build -j "$(nproc 2>/dev/null || echo 2)"
cmake --install build --prefix "$prefix"

echo
echo "QIRO installed in $prefix"
echo "Programs built:"
built=0
for p in torvale vestin gundra plorine halbern qiromenu32 nustav32 sovath32 wolmar32 pexu32 \
         sornik32 telmar32 qirohlp32 qirosys; do
  if [ -x "$prefix/bin/$p" ]; then
    echo "  $p"
    built=$((built + 1))
  fi
done
[ "$built" -gt 0 ] || echo "  (none yet)"
echo "Work folder: $prefix/wrk/work"
