#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages. Idempotent and quick when
# everything is present. The JUCE package recommends a third-party VST2 header package: we never
# install recommends, the project carries its own ABI header.
set -euo pipefail

want64=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
        juce-modules-source libxcb1-dev xvfb xauth x11-utils libxtst-dev openbox ccache clang libclang-rt-14-dev file binutils)
want32=(g++-multilib libfreetype-dev:i386 libpng-dev:i386 libjpeg-dev:i386 zlib1g-dev:i386
        libx11-dev:i386 libxcb1-dev:i386 libxext-dev:i386 libxinerama-dev:i386 libxrandr-dev:i386
        libxcursor-dev:i386 libxrender-dev:i386)
# A real third-party VST2 plug-in for checking the host against something that is not ours.
wantextra=(dpf-plugins-vst)

SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

missing() {
  local out=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      out+=("$p")
    fi
  done
  echo "${out[@]:-}"
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi

m=$(missing "${want64[@]}" "${want32[@]}" "${wantextra[@]}")
if [ -n "$m" ]; then
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends --no-remove $m
elif [ -n "${need_update:-}" ]; then
  $SUDO apt-get update -qq
fi
