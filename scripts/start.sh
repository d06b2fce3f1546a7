#!/usr/bin/env bash
# Installs what is missing (as root, or through sudo for any other user), builds, and starts
# the recorder. Building and running need no root: the data go to the user's own folders.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/src/app/Pontrec "$@"
