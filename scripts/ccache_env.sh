# Sourced by the build scripts: the compiler cache's place and size, and the settings that let
# a clone in any directory reuse what another clone compiled (paths under the clone are hashed
# relative to it; the working directory is left out of the hash of units with debug info).
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/orbdance-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
export CCACHE_BASEDIR="$PWD"  # the clone being built, whatever an outer shell set
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
