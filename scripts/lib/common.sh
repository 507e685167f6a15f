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
                imagemagick x11-utils hsetroot fonts-wine fonts-wqy-microhei doctest-dev libbenchmark-dev valgrind)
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

# 32-bit Wine runs here for the win32 package. Where the kernel cannot run
# 32-bit Linux programs itself, they run under user-mode emulation: qemu 10
# (bookworm's 7.2 lacks MAP_FIXED_NOREPLACE, and Wine then spends ~50 s of
# processor time starting every 32-bit process), registered for 32-bit x86
# programs through binfmt_misc. Nothing is done where 32-bit programs run.
can_run_wine32() {
    /usr/lib/wine/wine --version >/dev/null 2>&1
}

ensure_wine32() {
    can_run_wine32 && return 0
    [ "$(id -u)" = 0 ] || die "32-bit Wine cannot start and setting up emulation for it needs root"
    local qemu=/usr/bin/qemu-i386 version
    version=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null || true)
    case $version in
        1:1[0-9].*|1:[2-9][0-9].*) ;;
        *)
            local src=/etc/apt/sources.list.d/bookworm-backports.sources
            if ! grep -rqs 'bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/; then
                local uri
                uri=$(awk '/^URIs:/ && !/security/ { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null)
                [ -n "$uri" ] || uri=$(awk '/^deb / && !/security/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
                [ -n "$uri" ] || die "no Debian package source found to add bookworm-backports to"
                printf 'Types: deb\nURIs: %s\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
                    "$uri" >"$src"
            fi
            export DEBIAN_FRONTEND=noninteractive
            apt-get update -qq
            apt-get install -y -qq -t bookworm-backports --no-install-recommends qemu-user >/dev/null
            ;;
    esac
    [ -x "$qemu" ] || die "qemu-user is installed but $qemu is missing"
    local binfmt=/proc/sys/fs/binfmt_misc
    [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt" ||
        die "cannot mount binfmt_misc, needed to run 32-bit programs under emulation"
    # An older registration of the same name (another interpreter) goes first.
    [ -e "$binfmt/qemu-i386" ] && echo -1 >"$binfmt/qemu-i386"
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$qemu"':OCF' \
        >"$binfmt/register" || die "cannot register $qemu for 32-bit programs"
    can_run_wine32 || die "32-bit Wine still cannot start under $qemu"
    say "32-bit programs run under user-mode emulation here: $("$qemu" --version | head -n1), registered through binfmt_misc"
}
