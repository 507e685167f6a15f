# The harness's own virtual display, compositor and Wine prefix, all under the
# build folder. winenv_start starts them and exports DISPLAY and WINEPREFIX;
# winenv_stop ends exactly the processes it started.
# shellcheck shell=bash

WINENV_DIR=$BUILD/wine
export WINEPREFIX=$WINENV_DIR/prefix
export WINEDEBUG=${WINEDEBUG:--all}
# A crashing test ends at once instead of waiting in the debugger.
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d,winedbg.exe=d"
export WINESERVER=/usr/lib/wine/wineserver64
WINE64=/usr/lib/wine/wine64

_winenv_layout_can_be_fixed() { setarch "$(uname -m)" -R true 2>/dev/null; }

# Runs a command, and every Wine process it starts, with Linux's address
# randomization off. This Wine has no preloader: a new Windows process maps
# its fixed areas (the shared user data at 0x7ffe0000) only after Linux has
# put the loader's heap somewhere in the 1 GB above it, and about one process
# start in 2,000 then fails ("failed to map the shared user data",
# CreateProcess error 1359). Without randomization the heap starts right
# above the loader, clear of those areas.
# Where the kernel refuses that personality the command runs as it is.
winenv_fixed_layout() {
    if _winenv_layout_can_be_fixed; then
        setarch "$(uname -m)" -R "$@"
    else
        "$@"
    fi
}

# For the log: how the tests' processes are laid out.
winenv_layout_said() {
    if _winenv_layout_can_be_fixed; then
        echo "address randomization off"
    else
        echo "address randomization on (the kernel refuses to turn it off)"
    fi
}

winenv_stop() {
    local f pid
    if [ -f "$WINENV_DIR/wineserver.started" ]; then
        "$WINESERVER" -k >/dev/null 2>&1 || true
        rm -f "$WINENV_DIR/wineserver.started"
    fi
    for f in xcompmgr xvfb; do
        if [ -f "$WINENV_DIR/$f.pid" ]; then
            pid=$(cat "$WINENV_DIR/$f.pid")
            kill "$pid" 2>/dev/null || true
            rm -f "$WINENV_DIR/$f.pid"
        fi
    done
}

_winenv_display() {
    if [ -n "${TARNWELL_USE_DISPLAY:-}" ]; then
        export DISPLAY=$TARNWELL_USE_DISPLAY
        return
    fi
    local fdfile=$WINENV_DIR/display
    rm -f "$fdfile"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension Composite -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    echo $! >"$WINENV_DIR/xvfb.pid"
    local i
    for i in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.1; done
    [ -s "$fdfile" ] || die "the virtual display did not start"
    export DISPLAY=:$(head -n1 "$fdfile")
    xcompmgr >/dev/null 2>&1 &
    echo $! >"$WINENV_DIR/xcompmgr.pid"
}

_winenv_prefix() {
    # A prefix made while 32-bit programs could not run lacks the 32-bit
    # system folder, and every 32-bit program then fails to load kernel32.
    [ -f "$WINEPREFIX/.tarnwell-ready" ] && [ -d "$WINEPREFIX/drive_c/windows/syswow64" ] && return
    say "creating the Wine prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    WINEARCH=win64 "$WINE64" wineboot -i >/dev/null 2>&1 || true
    "$WINESERVER" -w
    local reg=(reg add)
    "$WINE64" "${reg[@]}" 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    "$WINE64" "${reg[@]}" 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
    local link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
    "$WINE64" "${reg[@]}" "$link" /v Tahoma /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
    "$WINE64" "${reg[@]}" "$link" /v 'Tahoma Bold' /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
    "$WINESERVER" -w
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
    [ -f "$WINEPREFIX/system.reg" ] || die "Wine could not create its prefix"
    [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ] || die "Wine made its prefix without the 32-bit system folder"
    touch "$WINEPREFIX/.tarnwell-ready"
}

# No debugger on a crash: the crashed program just ends. Without a Debugger
# value Wine starts its own debugger, whose crash dialog holds the crashed
# program until someone closes it; a debugger that cannot start ends it at once.
# 32-bit programs read the setting from the registry's 32-bit view.
_winenv_no_debugger() {
    [ -f "$WINEPREFIX/.tarnwell-nodebugger-2" ] && return
    local key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' view
    for view in /reg:64 /reg:32; do
        "$WINE64" reg add "$key" /v Debugger /d 'no-debugger.exe %ld %ld' /f "$view" >/dev/null 2>&1 || true
        "$WINE64" reg add "$key" /v Auto /d 1 /f "$view" >/dev/null 2>&1 || true
    done
    touch "$WINEPREFIX/.tarnwell-nodebugger-2"
}

# The generated desktop picture on the virtual display's root window, where
# the compositor shows it behind every window: pictures of the running program
# then show the frame's translucent edges and blurred glass over something.
# Tests keep the plain root.
winenv_wallpaper() {
    local picture=$BUILD/native/art/wallpaper.bmp
    [ -f "$picture" ] || die "no desktop picture at $picture (scripts/build makes it)"
    hsetroot -fill "$picture" >/dev/null || die "hsetroot could not show $picture on display $DISPLAY"
}

winenv_start() {
    mkdir -p "$WINENV_DIR"
    winenv_stop
    trap winenv_stop EXIT
    _winenv_display
    _winenv_prefix
    # A persistent server, warmed up once: without it every test waits for
    # the server's shutdown delay, and the first test can hang.
    "$WINESERVER" -p
    touch "$WINENV_DIR/wineserver.started"
    winenv_fixed_layout "$WINE64" cmd /c exit </dev/null >/dev/null 2>&1 || true
    _winenv_no_debugger
}
