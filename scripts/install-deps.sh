#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, only when missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core
  poppler-utils
  xvfb openbox mutter xdotool
  # The print service's client, loaded at the first printout; the service itself for the tests.
  libcups2 cups printer-driver-cups-pdf
  # setfacl: the tests set up a shared data folder with a default ACL, as a school may.
  acl
  dbus at-spi2-core python3-pyatspi
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
# Installing cups tries to start the print service; where systemd does not run (a container) that
# start fails loudly, and the one line below says beforehand that it does no harm.
if [[ " ${missing[*]} " == *" cups "* ]] && [ ! -d /run/systemd/system ]; then
  echo "(No systemd runs here: installing cups may print a red \"cupsd failed!\" as its package tries to start" \
    "the print service; nothing needs that service, the tests start one of their own.)"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
