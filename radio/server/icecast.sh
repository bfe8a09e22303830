#!/usr/bin/env bash
# Prepares a directory from which icecast2 serves one quorvane station (or a
# relay of one): the configuration made from icecast.xml.in, the web root with
# the listening page, a log directory and the passwords.
#
#   radio/server/icecast.sh RUN_DIR PORT [BIND_ADDRESS] [RELAY_SOURCE]
#
# RELAY_SOURCE, HOST:PORT/MOUNT, makes this server a relay that pulls that
# mount and serves it under the same name. The passwords are made on the
# first run, in RUN_DIR/secrets/ (readable by its owner only), and kept. The
# configuration that holds them, RUN_DIR/icecast.xml, is readable by its owner
# only too. Start the server with `icecast2 -c RUN_DIR/icecast.xml`.
set -euo pipefail

usage() {
  echo "usage: $0 RUN_DIR PORT [BIND_ADDRESS] [RELAY_SOURCE HOST:PORT/MOUNT]" >&2
  exit 2
}
[ $# -ge 2 ] && [ $# -le 4 ] || usage
run_dir=$1
port=$2
bind_address=${3:-127.0.0.1}
relay_source=${4:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Everything below goes into an XML file through sed: only plain forms pass.
[[ $port =~ ^[0-9]{1,5}$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
  { echo "$0: '$port' is not a port number" >&2; exit 2; }
[[ $bind_address =~ ^[0-9A-Za-z.:-]+$ ]] ||
  { echo "$0: '$bind_address' is not an address to listen on" >&2; exit 2; }
if [ -n "$relay_source" ]; then
  [[ $relay_source =~ ^([0-9A-Za-z.-]+):([0-9]{1,5})(/[0-9A-Za-z._-]+)$ ]] ||
    { echo "$0: relay source '$relay_source' is not HOST:PORT/MOUNT" >&2; exit 2; }
  relay_host=${BASH_REMATCH[1]} relay_port=${BASH_REMATCH[2]} relay_mount=${BASH_REMATCH[3]}
fi

umask 077
mkdir -p "$run_dir/secrets"
chmod 700 "$run_dir/secrets"
run_dir=$(cd "$run_dir" && pwd)

# password NAME: the password kept in secrets/NAME, made on first use.
password() {
  local file="$run_dir/secrets/$1"
  if [ ! -s "$file" ]; then
    # 24 letters and digits from the kernel's random source.
    LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 24 >"$file.new"
    echo >>"$file.new"
    mv "$file.new" "$file"
  fi
  local value
  value=$(head -n 1 "$file")
  [[ $value =~ ^[A-Za-z0-9]+$ ]] || { echo "$0: $file must hold letters and digits only" >&2; exit 1; }
  echo "$value"
}

# Icecast will not run as root: it then changes to nobody, who has to write
# the logs and read the web root, but never sees the secrets.
changeowner=""
if [ "$(id -u)" = 0 ]; then
  changeowner="<changeowner><user>nobody</user><group>nogroup</group></changeowner>"
  chmod 711 "$run_dir"
fi
mkdir -p "$run_dir/log" "$run_dir/web"
[ -n "$changeowner" ] && chown nobody:nogroup "$run_dir/log"
chmod 755 "$run_dir/web"
# The server's own pages (status-json.xsl among them) beside the listening page.
cp /usr/share/icecast2/web/* "$run_dir/web/"
cp "$here"/../web/* "$run_dir/web/"
chmod 644 "$run_dir/web"/*

relay=""
if [ -n "$relay_source" ]; then
  relay="<relay><server>$relay_host</server><port>$relay_port</port><mount>$relay_mount</mount>"
  relay+="<local-mount>$relay_mount</local-mount><on-demand>0</on-demand></relay>"
fi

sed -e "s|@HOSTNAME@|$bind_address|" \
  -e "s|@PORT@|$port|" \
  -e "s|@BIND_ADDRESS@|$bind_address|" \
  -e "s|@SOURCE_PASSWORD@|$(password source)|" \
  -e "s|@RELAY_PASSWORD@|$(password relay)|" \
  -e "s|@ADMIN_PASSWORD@|$(password admin)|" \
  -e "s|@RUN_DIR@|$run_dir|g" \
  -e "s|@LOG_DIR@|$run_dir/log|" \
  -e "s|@WEB_ROOT@|$run_dir/web|" \
  -e "s|<!--@RELAY@-->|$relay|" \
  -e "s|<!--@CHANGEOWNER@-->|$changeowner|" \
  "$here/icecast.xml.in" >"$run_dir/icecast.xml.new"
mv "$run_dir/icecast.xml.new" "$run_dir/icecast.xml"
