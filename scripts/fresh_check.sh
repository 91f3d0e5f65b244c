#!/usr/bin/env bash
# Runs the test command and the game as a newcomer would, on a fresh Debian
# 12 root: nothing installed but what debootstrap gives, git and the clone.
# Needs root (mounts, a private mount and process namespace) and the root
# as a tar file made once:
#   debootstrap --include=git,ca-certificates bookworm DIR http://deb.debian.org/debian
#   tar -C DIR -cf base.tar .
# Usage:
#   scripts/fresh_check.sh BASE.TAR WORK-DIR REPO BRANCH root|user [CPUS]
# `root` runs as root; `user` as a user with sudo (sudo is installed and the
# user made before the clock starts). CPUS (default 0,1) pins the run, as
# `taskset -c CPUS`. WORK-DIR gets the extracted root, the logs
# (test.log, play.log) and times.txt with each command's wall time.
set -euo pipefail
if [ $# -lt 5 ]; then
  sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'
  exit 2
fi
base="$1" work="$2" repo="$3" branch="$4" who="$5" cpus="${6:-0,1}"
case "$who" in root | user) ;; *) echo "fresh_check: root or user, not $who" >&2; exit 2 ;; esac
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh_check: needs root" >&2
  exit 1
fi

rootfs="$work/root"
rm -rf "$rootfs"
mkdir -p "$rootfs"
tar -C "$rootfs" -xf "$base"
cp /etc/resolv.conf "$rootfs/etc/resolv.conf"

if [ "$who" = root ]; then
  home=/root
else
  home=/home/player
fi
git clone -q --branch "$branch" --single-branch "$repo" "$rootfs$home/snowfire"
echo "fresh_check: $repo $branch at $(git -C "$rootfs$home/snowfire" log -1 --format='%h %s')" | tee "$work/times.txt"

# Inside: a mount and process namespace of its own, the root pivoted to (not
# chrooted: user namespaces, which Chromium's sandbox and the full-disk
# tests use as a user, refuse a chrooted caller), the kernel's file systems
# mounted fresh. Everything goes when the last process in it ends.
inside() {
  local script="$1"
  unshare --mount --pid --fork --propagation private -- bash -euo pipefail -c '
    r="$1"; script="$2"
    mount --bind "$r" "$r"
    mount -t proc proc "$r/proc"
    mount -t sysfs sysfs "$r/sys"
    mount -t devtmpfs devtmpfs "$r/dev" 2>/dev/null || mount --rbind /dev "$r/dev"
    mkdir -p "$r/dev/pts" "$r/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$r/dev/pts"
    mount --bind "$r/dev/pts/ptmx" "$r/dev/ptmx"
    mount -t tmpfs -o mode=1777 tmpfs "$r/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$r/tmp"
    cd "$r"
    mkdir -p .oldroot
    pivot_root . .oldroot
    cd /
    umount -l /.oldroot
    rmdir /.oldroot
    # Nothing of the calling shell (DISPLAY, CI, ...) gets in.
    exec env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb \
      LANG=C.UTF-8 bash -euo pipefail -c "$script"
  ' _ "$rootfs" "$1"
}

if [ "$who" = user ]; then
  # A user with sudo, as on a cloud machine's first login.
  inside '
    export DEBIAN_FRONTEND=noninteractive
    apt-get -qq update >/dev/null
    apt-get -qq install -y --no-install-recommends sudo >/dev/null
    useradd --create-home --shell /bin/bash --groups sudo player 2>/dev/null || true
    echo "player ALL=(ALL) NOPASSWD:ALL" >/etc/sudoers.d/player
    chown -R player:player /home/player'
  as=(su - player -c)
else
  as=(bash -c)
fi

# Each line with the time of day it came, to see where the time went.
stamp() { while IFS= read -r line; do printf '%(%T)T %s\n' -1 "$line"; done; }

# timed NAME COMMAND: runs COMMAND in the root as the chosen user; its
# output to NAME.log, its wall time and status to times.txt.
timed() {
  local name="$1" cmd="$2" start=$SECONDS status=0
  printf -v quoted '%q ' "${as[@]}" "cd $home/snowfire && $cmd"
  set +e
  inside "$quoted" 2>&1 | stamp >"$work/$name.log"
  status=${PIPESTATUS[0]}
  set -e
  local took=$((SECONDS - start))
  echo "fresh_check: $who: $cmd: status $status, $((took / 60)) min $((took % 60)) s" | tee -a "$work/times.txt"
  return "$status"
}

overall=0
timed test "taskset -c $cpus scripts/test.sh" || overall=1
timed play "taskset -c $cpus scripts/play.sh" || overall=1
exit "$overall"
