#!/usr/bin/env bash
# The set-up on a machine that may have nothing but bash and apt-get: installs what is missing
# (make among it), then hands over to make. `bash make.sh test` is `make test` on a bare machine.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
exec make "$@"
