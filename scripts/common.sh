# Shared by scripts/run, scripts/test and scripts/bench: installs what the
# build needs on Debian 12 when it is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(cmake ninja-build g++ pkg-config
          qt6-base-dev libqt6opengl6-dev qt6-charts-dev libsqlite3-dev
          libgtest-dev libbenchmark-dev xvfb xauth fonts-dejavu-core)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}" >&2
        local SUDO=""
        if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
        export DEBIAN_FRONTEND=noninteractive
        $SUDO apt-get update -qq
        $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
    fi
}

jobs() { nproc 2>/dev/null || echo 2; }
