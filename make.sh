#!/usr/bin/env bash
# The set-up on a machine that may have nothing but bash and apt-get: installs what is missing
# (make among it), then hands over to make. `bash make.sh test` is `make test` on a bare machine.
set -euo pipefail
cd "$(dirname "$0")"
# The program's windows need a desktop: without one, `run` stops before anything is installed.
for goal in "$@"; do
  if [ "$goal" = run ]; then bash scripts/check-desktop.sh "bash make.sh" || exit 1; fi
done
bash scripts/install-deps.sh
exec make "$@"
