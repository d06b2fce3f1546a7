#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
# As root apt-get runs directly; any other user gets it through sudo (which may ask for the
# password), and is told what to install when neither is possible.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev libsodium-dev
          fonts-ipafont fonts-noto-cjk xvfb libgl-dev libx11-dev poppler-utils
          libzip-dev desktop-file-utils appstream dpkg-dev qt6-translations-l10n pulseaudio
          python3 qt6-l10n-tools lintian)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
((${#missing[@]})) || exit 0

if ((EUID == 0)); then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root, and sudo is not available to this user ($(id -un))." >&2
    echo "Ask an administrator to run:" >&2
    echo "    apt-get install ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}${as_root:+ (through sudo)}"
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq ||
   ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
    echo "Could not install: ${missing[*]}" >&2
    echo "Install them as root:  apt-get install ${missing[*]}" >&2
    exit 1
fi
