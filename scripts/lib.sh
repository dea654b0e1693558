# Set-up shared by the project's commands. Source it; it defines functions only.

QUILLMARK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages that building, the demo and the tests need.
QUILLMARK_PACKAGES=(
    build-essential cmake ninja-build pkg-config libwxgtk3.2-dev libgtk-3-dev libx11-dev libfontconfig-dev
    libgtest-dev libbenchmark-dev clang
    xvfb xauth openbox x11-utils x11-xserver-utils xdotool wmctrl
    python3 python3-pytest python3-xlib python3-gi python3-pyatspi at-spi2-core dbus-daemon dbus-x11
    imagemagick procps strace xclip desktop-file-utils weston xwayland
    xsettingsd fonts-noto-core fonts-cantarell mutter metacity xfwm4 icewm fluxbox orca
    gdb
)

as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    else
        sudo "$@"
    fi
}

install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    if [[ ${#missing[@]} -eq 0 ]]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq "${missing[@]}" </dev/null
}

# apt-get that waits for another apt (a second of this project's commands,
# the machine's own updates) to let go of its locks instead of failing.
QUILLMARK_APT_LOCK_WAIT=${QUILLMARK_APT_LOCK_WAIT:-900}
apt_get() {
    local waited=0 errors status
    errors=$(mktemp)
    while true; do
        status=0
        as_root env DEBIAN_FRONTEND=noninteractive apt-get \
            -o DPkg::Lock::Timeout="$QUILLMARK_APT_LOCK_WAIT" "$@" 2> >(tee "$errors" >&2) || status=$?
        # The package lists' lock is not covered by the timeout: a command
        # refused for a lock is tried again while the wait lasts.
        if (( status == 0 )) || (( waited >= QUILLMARK_APT_LOCK_WAIT )) \
                || ! grep -q -E 'Could not get lock|Unable to lock' "$errors"; then
            rm -f "$errors"
            return "$status"
        fi
        sleep 5
        waited=$((waited + 5))
    done
}

# Prints "<mirror> <suite>" of the first binary Debian entry of the machine's
# apt configuration (one-line or deb822 form).
apt_first_binary_entry() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$file" ]] || continue
        awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                           print $i, $(i + 1); exit }' "$file" | grep . && return 0
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$file" ]] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
             /(^|\n)Types:[^\n]*deb([ \n]|$)/ {
                 uri = ""; suite = ""
                 for (i = 1; i <= NF; i++) {
                     if ($i ~ /^URIs:/) { split($i, f, " "); uri = f[2] }
                     if ($i ~ /^Suites:/) { split($i, f, " "); suite = f[2] }
                 }
                 if (uri != "" && suite != "") { print uri, suite; exit }
             }' "$file" | grep . && return 0
    done
    return 1
}

# configure_and_build <build dir> [extra cmake arguments...]
configure_and_build() {
    local build_dir=$1
    shift
    cmake -S "$QUILLMARK_ROOT" -B "$build_dir" -G Ninja "$@"
    cmake --build "$build_dir"
}

# copy_checkout <folder>: the checkout as a clean export into the folder:
# what git tracks or would track where it is a git work tree; elsewhere (an
# export, which has no history and may have no git) everything but the
# builds.
copy_checkout() {
    local folder=$1
    mkdir -p "$folder"
    if command -v git >/dev/null && git -C "$QUILLMARK_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        (cd "$QUILLMARK_ROOT" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -)
    else
        tar -C "$QUILLMARK_ROOT" --exclude=./build --exclude=./.git -cf - .
    fi | tar -C "$folder" -xf -
}

# lay_out_demo_installation <build dir> <folder>: the helper installed into
# the folder, with stand-ins for the product's module and desktop application.
lay_out_demo_installation() {
    local build_dir=$1 folder=$2
    rm -rf "$folder"
    cmake --install "$build_dir" --prefix "$folder" >/dev/null
    mkdir -p "$folder/cli"
    cp "$build_dir/standins/module_standin" "$folder/cli/Quillmark.exe"
    cp "$build_dir/standins/demo_server_overview" "$folder/Merrow Quillmark.exe"
}

# own_proc_options: the unshare options that give a command a process
# namespace and a /proc of its own, in OWN_PROC_OPTIONS; fails where none
# can be made. The mounts are made private first, so that the new /proc
# reaches no other mount namespace; in a chroot whose root is no mount point
# (a pristine root's) they cannot be, and need not be where no mount is
# shared.
own_proc_options() {
    local base=(--pid --fork --mount-proc --kill-child)
    [[ $(id -u) -eq 0 ]] || base=(--user --map-current-user "${base[@]}")
    if unshare "${base[@]}" true 2>/dev/null; then
        OWN_PROC_OPTIONS=("${base[@]}")
    elif ! grep -q ' shared:' /proc/self/mountinfo && unshare "${base[@]}" --propagation unchanged true 2>/dev/null
    then
        OWN_PROC_OPTIONS=("${base[@]}" --propagation unchanged)
    else
        return 1
    fi
}
