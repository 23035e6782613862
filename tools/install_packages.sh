#!/bin/sh
# Installs those of the Debian packages named as arguments that are not
# installed yet. On a machine that has them all it asks dpkg only and never
# starts apt, so a repeated `make` stays quick and needs neither root nor the
# package mirror. Only real packages can be checked this way: dpkg never
# reports a virtual package as installed, so the list must not hold one.
#
# Another package manager (automatic updates at boot, for instance) may hold
# apt's locks; then this waits up to LOCK_WAIT seconds for it and says so,
# instead of failing at once.
set -eu
LOCK_WAIT=${LOCK_WAIT:-300}

missing=""
for p in "$@"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' \
    || missing="$missing $p"
done
[ -n "$missing" ] || exit 0

sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }
is_lock_error() { case $1 in *"Could not get lock"*|*"Unable to lock"*|*"Unable to acquire"*) return 0;; esac; return 1; }
say_waiting() { echo "Another package manager holds the package lock; waiting up to $LOCK_WAIT s for it to finish..."; }

echo "Installing:$missing"

# apt-get update knows no lock timeout of its own: retry it while the lock is held.
waited=0
until out=$(apt_get update -qq 2>&1); do
  if ! is_lock_error "$out" || [ "$waited" -ge "$LOCK_WAIT" ]; then
    echo "$out" >&2
    exit 1
  fi
  [ "$waited" -gt 0 ] || say_waiting
  sleep 5
  waited=$((waited + 5))
done

# The install first tries without waiting, so that the wait is announced
# only when there is one; then apt itself waits for the dpkg lock.
# shellcheck disable=SC2086 # the package names are separate words
if ! out=$(apt_get install -y -qq --no-install-recommends $missing 2>&1 >/dev/null); then
  if ! is_lock_error "$out"; then
    echo "$out" >&2
    exit 1
  fi
  say_waiting
  apt_get -o DPkg::Lock::Timeout="$LOCK_WAIT" install -y -qq --no-install-recommends $missing >/dev/null
fi
