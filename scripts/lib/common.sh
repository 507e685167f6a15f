# Shared by the scripts: where things are, and the packages the project needs.
# shellcheck shell=bash
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${TARNWELL_BUILD_DIR:-$ROOT/build}
DIST=$ROOT/dist
JOBS=${TARNWELL_JOBS:-$(nproc 2>/dev/null || echo 2)}

say() { printf '== %s\n' "$*"; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

# Installs what is missing, on a fresh Debian 12 as root. Quiet when all is there.
ensure_packages() {
    local pkgs=(cmake g++ make wine wine64 g++-mingw-w64-i686 g++-mingw-w64-x86-64 xvfb xcompmgr xdotool
                imagemagick x11-utils fonts-wine fonts-wqy-microhei doctest-dev libbenchmark-dev valgrind)
    local missing=()
    for p in "${pkgs[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    # 32-bit Wine for the 32-bit build; it needs the i386 architecture.
    dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed" || missing+=(wine32:i386)
    [ ${#missing[@]} -eq 0 ] && return 0
    [ "$(id -u)" = 0 ] || die "missing packages (${missing[*]}); run as root or install them"
    say "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    apt-get update -qq
    local native=() foreign=()
    for p in "${missing[@]}"; do case $p in *:i386) foreign+=("$p") ;; *) native+=("$p") ;; esac; done
    [ ${#native[@]} -gt 0 ] && apt-get install -y -qq --no-install-recommends "${native[@]}" >/dev/null
    [ ${#foreign[@]} -gt 0 ] && apt-get install -y -qq --no-install-recommends "${foreign[@]}" >/dev/null
    return 0
}

# The kernel of some machines cannot run 32-bit Linux programs, and with it
# the 32-bit Wine loader; 64-bit Wine still runs the 64-bit build.
can_run_wine32() {
    /usr/lib/wine/wine --version >/dev/null 2>&1
}
