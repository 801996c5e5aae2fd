# Shared by the scripts in this folder: messages, building, and the project's own Wine prefix.
# shellcheck shell=bash
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
mkdir -p "$build/logs"

export LC_ALL=C.UTF-8
export WINEPREFIX=$build/wine WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="

say() { printf '==> %s\n' "$*"; }

die() {
    printf 'error: %s\n' "$*" >&2
    exit 1
}

# step DESCRIPTION COMMAND...: runs the command, and shows its output only when it fails.
step() {
    local description=$1 log=$build/logs/${1//[^A-Za-z0-9]/-}.log status
    shift
    say "$description"
    # Inside an `if` or `||`, bash would ignore the failure of all but a function's last command.
    set +e
    (set -e && "$@") >"$log" 2>&1
    status=$?
    set -e
    if ((status != 0)); then
        tail -n 60 "$log" >&2
        die "this step failed: $description. All of its output is in $log"
    fi
}

# build_preset PRESET [TARGET...]
build_preset() {
    local preset=$1
    shift
    if [[ ! -f $build/$preset/build.ninja ]]; then
        step "Configuring $preset" cmake -S "$root" --preset "$preset"
    fi
    step "Building $preset" cmake --build "$build/$preset" --target "${@:-all}"
}

# Takes the Wine prefix for this script alone. All that runs in it ends with the script.
claim_wine() {
    exec 9>"$build/wine.lock"
    flock -n 9 || die "another script of this checkout is running Wine; end it first"

    # Debian keeps both programs off the PATH.
    WINE=$(dpkg -L wine64 | grep '/wine/wine64$')
    WINESERVER=$(dpkg -L wine64 | grep '/wineserver64$')
    export WINE WINESERVER
    trap release_wine EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP
}

release_wine() {
    "$WINESERVER" -k 2>/dev/null || true
    "$WINESERVER" -w
    rm -f "${silent_alsa:-}"
    if [[ -n ${xvfb_pid:-} ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" || true
    fi
}

# Starts a screen of our own on a free display number and points DISPLAY at it.
start_xvfb() {
    local number
    exec 8< <(exec Xvfb -displayfd 1 -screen 0 1920x1440x24 -nolisten tcp -noreset 2>"$build/logs/xvfb.log" 9>&-)
    xvfb_pid=$!
    read -r -t 60 -u 8 number || die "Xvfb did not start; see $build/logs/xvfb.log"
    export DISPLAY=:$number
}

# For unattended runs: a screen that no person's mouse disturbs, a sound device that plays into
# nothing, and a Wine that stays up between programs.
start_unattended_wine() {
    claim_wine
    start_xvfb
    silent_alsa=$(mktemp) # Not under the checkout: ALSA splits this path at blanks.
    echo 'pcm.!default { type null }' >"$silent_alsa"
    export ALSA_CONFIG_PATH=$silent_alsa
    "$WINESERVER" -p 9>&-
    # Wine's background programs keep the output of whoever starts them, so that must not be a test.
    step "Starting Wine" "$WINE" wineboot 9>&-
}

# Wine shows the Unix file system as drive Z.
windows_path() { printf 'Z:%s' "$(realpath "$1")"; }
