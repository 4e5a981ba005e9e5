#!/usr/bin/env bash
# Builds Rastrelle and starts it; arguments are passed on (files to list, or --convert ...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/bin/rastrelle "$@"
