#!/usr/bin/env bash
# Checks that every C++ source of the tree is formatted by the repository's .clang-format
# (`--fix` formats them in place). Lists what differs and exits 1 when anything does.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fix=0
[[ ${1:-} == --fix ]] && fix=1

if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is missing (Debian package clang-format; make setup installs it)" >&2
  exit 2
fi

# Tracked sources when this is a git checkout, otherwise every source outside the build trees.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print)
fi

if ((fix)); then
  printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P "$(nproc)" clang-format -i
  exit 0
fi

bad=$(printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P "$(nproc)" clang-format --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: \(warning\|error\): .*/\1/p' | sort -u)
if [[ -n $bad ]]; then
  echo "check-format: these files differ from .clang-format ($(clang-format --version | head -1)):" >&2
  sed 's/^/  /' <<<"$bad" >&2
  echo "check-format: run 'make format' and commit the result" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
