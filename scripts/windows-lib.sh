# Set-up for the Windows build: MinGW-w64, wxWidgets for MSW built from
# Debian's own source package, and Wine for the tests. Source it after lib.sh.

QUILLMARK_WINDOWS_PACKAGES=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 libz-mingw-w64-dev
    dpkg-dev make wine wine64 icoutils
    # Its copyright file is the cross toolkit's notice (the toolkit is built
    # from the same source package).
    wx3.2-headers
)

if [[ $(id -u) -eq 0 ]]; then
    QUILLMARK_CACHE=${QUILLMARK_CACHE:-/var/cache/quillmark}
else
    QUILLMARK_CACHE=${QUILLMARK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillmark}
fi
MINGW_HOST=x86_64-w64-mingw32

# The cross toolkit's folder is named by what it is built from and with: the
# release's wxWidgets (as its headers package has it), its MinGW-w64
# compiler and the recipe below, so a cache shared by releases, kept over an
# upgrade or made by an older recipe never hands its build to another.
wx_msw_prefix() {
    local wx gcc recipe
    wx=$(apt-cache show --no-all-versions wx3.2-headers 2>/dev/null | sed -n 's/^Version: //p' | head -n1)
    gcc=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null)
    recipe=$(declare -f build_wx_msw | sha256sum | cut -c1-8)
    echo "$QUILLMARK_CACHE/wxwidgets-${wx:-unknown}-mingw-${gcc:-unknown}-static-$recipe" | tr ':~' '__'
}

# The prefix the cross toolkit is configured for, which it compiles in (as
# its install prefix, unused on Windows): a fixed one, not the cache's
# folder, which names the builder's home for another user than root. The
# toolkit is installed into the cache and its configuration script told
# where it is (WX_MSW_CONFIG, WX_MSW_CONFIG_OPTIONS).
WX_MSW_CONFIGURED_PREFIX=/opt/quillmark-wx-msw

# apt-get source needs deb-src entries; where there are none, they are made
# from the machine's own binary entries, so no address is written here.
ensure_source_entries() {
    if apt-get source --print-uris wxwidgets3.2 >/dev/null 2>&1; then
        return 0
    fi
    local derived=/etc/apt/sources.list.d/quillmark-deb-src.sources
    local file
    {
        for file in /etc/apt/sources.list.d/*.sources; do
            [[ -f "$file" && "$file" != "$derived" ]] || continue
            # Each stanza of binary entries again, for sources.
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 /(^|\n)Types:[^\n]*deb([ \n]|$)/ && !/deb-src/ {
                     sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file"
        done
    } | as_root tee "$derived.new" >/dev/null
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list \
            | as_root tee /etc/apt/sources.list.d/quillmark-deb-src.list >/dev/null
    fi
    as_root mv "$derived.new" "$derived"
    apt_get update -qq
}

# wxWidgets for 64-bit Windows: static, Unicode, release, core and base only.
build_wx_msw() {
    WX_MSW_PREFIX=$(wx_msw_prefix)
    WX_MSW_CONFIG="$WX_MSW_PREFIX/lib/wx/config/$MINGW_HOST-msw-unicode-static-3.2"
    WX_MSW_CONFIG_OPTIONS="--prefix=$WX_MSW_PREFIX"
    if [[ -x "$WX_MSW_CONFIG" ]]; then
        return 0
    fi
    ensure_source_entries
    local work
    work=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-wx.XXXXXX")
    (
        # A step that fails says which, also where its own output went to a log.
        trap 'echo "build-windows: the cross toolkit'"'"'s build failed at: $BASH_COMMAND" >&2' ERR
        cd "$work"
        apt-get source -qq wxwidgets3.2 >/dev/null
        local source
        source=$(find . -maxdepth 1 -type d -name 'wxwidgets3.2-*' | head -n1)
        mkdir build && cd build
        # The toolkit compiles its build's date and time in (__DATE__,
        # __TIME__): they are its source package's latest changelog entry's,
        # as Debian's reproducible builds set them, so that a build of it
        # elsewhere or later gives the same bytes.
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "../$source/debian/changelog" -STimestamp)
        export SOURCE_DATE_EPOCH
        # The +dfsg tarball has no libpng, libjpeg, libtiff or expat; zlib is
        # Debian's MinGW build. What needs them (SVG, XML, XRC, HTML help,
        # rich text) is switched off.
        "../$source/configure" --host=$MINGW_HOST --build=x86_64-linux-gnu \
            CC=$MINGW_HOST-gcc-posix CXX=$MINGW_HOST-g++-posix \
            --prefix="$WX_MSW_CONFIGURED_PREFIX" --with-msw --disable-shared --enable-unicode \
            --disable-debug --disable-debug_flag \
            --without-libpng --without-libjpeg --without-libtiff --without-expat \
            --with-zlib=sys --without-regex --without-opengl --without-liblzma \
            --disable-svg --disable-xrc --disable-html --disable-richtext \
            --disable-stc --disable-ribbon --disable-propgrid --disable-aui --disable-webview \
            --disable-mediactrl --disable-sockets --disable-protocols --disable-url --disable-fs_inet \
            --disable-help --disable-htmlhelp --disable-webrequest --disable-secretstore \
            --disable-precomp-headers >configure.log 2>&1 \
            || { tail -n 40 configure.log >&2; exit 1; }
        make -j"$(nproc)" >make.log 2>&1 || { tail -n 60 make.log >&2; exit 1; }
        # Staged, then moved into place: a cache is there whole or not at all.
        make install DESTDIR="$work/stage" >install.log 2>&1 || { tail -n 40 install.log >&2; exit 1; }
        as_root mkdir -p "$(dirname "$WX_MSW_PREFIX")"
        as_root mv "$work/stage$WX_MSW_CONFIGURED_PREFIX" "$WX_MSW_PREFIX"
    )
    local status=$?
    rm -rf "$work"
    return $status
}

# configure_and_build_windows <build dir> [cmake arguments...]
configure_and_build_windows() {
    local build_dir=$1
    shift
    cmake -S "$QUILLMARK_ROOT" -B "$build_dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$QUILLMARK_ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DwxWidgets_CONFIG_EXECUTABLE="$WX_MSW_CONFIG" -DwxWidgets_CONFIG_OPTIONS="$WX_MSW_CONFIG_OPTIONS" \
        -DCMAKE_BUILD_TYPE=Release -DQUILLMARK_TESTS=OFF "$@"
    cmake --build "$build_dir"
}

# linked_third_party_files <linker map>: what the link took from outside the
# build, as real paths: each archive a member was taken from, and each
# start-up object it loaded. The project's own inputs are named relative to
# the build folder.
linked_third_party_files() {
    local map=$1
    {
        awk '/^Archive member included/ { taking = 1; next }
             /^(Discarded input sections|Allocating common symbols|Memory Configuration)/ { taking = 0 }
             taking && /^[^ \t]/ { sub(/\(.*$/, ""); print }' "$map"
        awk '$1 == "LOAD" && $2 ~ /\.o$/ { print $2 }' "$map"
    } | while read -r file; do
        [[ "$file" == /* ]] && realpath "$file"
    done | LC_ALL=C sort -u
}

# The Debian binary package a linked file comes from: the cross toolkit's are
# built from the source package its headers package is built from.
owning_package() {
    local file=$1
    if [[ "$file" == "$WX_MSW_PREFIX"/* ]]; then
        echo wx3.2-headers
        return
    fi
    dpkg -S "$file" 2>/dev/null | head -n1 | sed 's/[,:].*//'
}

# write_third_party_notices <linker map> <notices file>: the notices of the
# software linked into the executable, from what its link took, each source
# package's with its Debian copyright file whole. A file that no package
# owns, or whose package has no copyright file, ends the build: its licence
# would be unknown.
write_third_party_notices() {
    local map=$1 out=$2
    local listing sources file package source
    listing=$(mktemp)
    while read -r file; do
        package=$(owning_package "$file")
        if [[ -z "$package" ]]; then
            echo "build-windows: no Debian package owns $file, which the link took: its licence is unknown" >&2
            rm -f "$listing"
            return 1
        fi
        source=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$package")
        if [[ ! -s "/usr/share/doc/$package/copyright" ]]; then
            echo "build-windows: $package, which $file comes from, has no copyright file" >&2
            rm -f "$listing"
            return 1
        fi
        printf '%s\t%s\t%s\n' "$source" "$package" "$(basename "$file")"
    done < <(linked_third_party_files "$map") | LC_ALL=C sort >"$listing"
    sources=$(cut -f1 "$listing" | LC_ALL=C sort -u)
    {
        echo "Third-party software in QuillmarkServerHelper.exe"
        echo
        echo "QuillmarkServerHelper.exe is linked statically: it holds parts of the software"
        echo "below, each built from the Debian source package named, from the files"
        echo "listed. The copyright and licence terms of each follow, as Debian's"
        echo "copyright file for it states them."
        echo
        while read -r source; do
            echo "  $source"
            awk -F '\t' -v source="$source" '$1 == source { print $3 }' "$listing" | fmt -w 72 | sed 's/^/      /'
        done <<<"$sources"
        while read -r source; do
            package=$(awk -F '\t' -v source="$source" '$1 == source { print $2; exit }' "$listing")
            echo
            echo "==== $source (Debian's /usr/share/doc/$package/copyright) ===="
            echo
            cat "/usr/share/doc/$package/copyright"
        done <<<"$sources"
    } >"$out.new"
    mv "$out.new" "$out"
    rm -f "$listing"
}
