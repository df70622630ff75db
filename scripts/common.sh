# Shared by scripts/run, scripts/test and scripts/bench: installs what the
# build needs on Debian 12 when it is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(cmake ninja-build g++ pkg-config
          qt6-base-dev libqt6opengl6-dev qt6-charts-dev libsqlite3-dev
          libgtest-dev libbenchmark-dev xvfb xauth fonts-dejavu-core)

# apt-get, waiting (and saying so) up to five minutes while another package
# installation holds a package lock, as on a fresh machine installing its own
# updates at first start. DPkg::Lock::Timeout covers only the dpkg lock, not
# the package lists' lock that `update` takes, so a lock refusal is retried.
APT_LOCK_WAIT=300
apt_get() {
    local out waited=0
    until out=$($SUDO apt-get -o DPkg::Lock::Timeout=0 "$@" 2>&1); do
        if ! grep -qE "Could not get lock|Unable to (acquire|lock)" <<<"$out" || ((waited >= APT_LOCK_WAIT)); then
            printf '%s\n' "$out" >&2
            return 1
        fi
        ((waited)) || echo "Another package installation holds the package lock: waiting for it" \
                           "(up to $((APT_LOCK_WAIT / 60)) minutes)..." >&2
        sleep 5
        waited=$((waited + 5))
    done
    [[ -z $out ]] || printf '%s\n' "$out" >&2
}

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}" >&2
        SUDO=""
        if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
        export DEBIAN_FRONTEND=noninteractive
        apt_get update -qq
        apt_get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

jobs() { nproc 2>/dev/null || echo 2; }
