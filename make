#!/bin/sh
# ./make TARGET...: make itself, on a Debian that may not have it yet. When
# make is missing it is installed first (as root, or through sudo; see
# scripts/as-root), then the Makefile runs: `./make run`, `./make test`.
set -e
cd "$(dirname "$0")"
if ! command -v make >/dev/null 2>&1; then
  echo "./make: make is missing; installing it"
  scripts/as-root sh -c 'apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends make >/dev/null'
fi
exec make "$@"
