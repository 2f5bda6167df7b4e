#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: apt skips what is there.
set -euo pipefail

packages=(
    build-essential
    clang-14
    libclang-rt-14-dev
    libfuzzer-14-dev
    cmake
    ninja-build
    git
    googletest
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    nlohmann-json3-dev
    libicu-dev
    libsimdjson-dev
    rapidjson-dev
    libsdl2-dev
    libsdl2-mixer-dev
    libsdl2-image-dev
    libsdl2-ttf-dev
    fonts-dejavu-core
    xvfb
    xauth
    libbox2d-dev
    libbullet-dev
    libcli11-dev
    libconcurrentqueue-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages present"
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
