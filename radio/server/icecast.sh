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
# RADIO_DATA=DIR puts the data directory's picture on the listening page.
# RADIO_LISTENERS (1000) bounds the clients the server serves at once, the
# listeners and the page's own requests among them; RADIO_SOURCES (8) the
# stations' mounts it takes, stand-ins and relays included.
# RADIO_MOUNTS ("/quorvane.ogg /quorvane.mp3") are the public mounts: each has
# a stand-in mount, its name with "-standin" before the first dot
# (/quorvane-standin.ogg), that a second station feeds; Icecast moves the
# listeners to it while the primary station is away and back when it returns.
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
listeners=${RADIO_LISTENERS:-1000}
sources=${RADIO_SOURCES:-8}
read -r -a mounts <<<"${RADIO_MOUNTS:-/quorvane.ogg /quorvane.mp3}"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Everything below goes into an XML file through sed: only plain forms pass.
[[ $port =~ ^[0-9]{1,5}$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] ||
  { echo "$0: '$port' is not a port number" >&2; exit 2; }
for limit in listeners sources; do
  [[ ${!limit} =~ ^[0-9]{1,6}$ ]] && [ "${!limit}" -ge 1 ] ||
    { echo "$0: RADIO_${limit^^} must be a number from 1 to 999999, not '${!limit}'" >&2; exit 2; }
done
# Icecast's IPv6 listener and its links are not set up here; say so rather
# than write a server that no link reaches.
[[ $bind_address == *:* ]] &&
  { echo "$0: '$bind_address': IPv6 addresses are not supported; give an IPv4 address or 0.0.0.0" >&2; exit 2; }
[[ $bind_address =~ ^[0-9A-Za-z.-]+$ ]] ||
  { echo "$0: '$bind_address' is not an address to listen on" >&2; exit 2; }

# The name the server gives in its links (status page, playlists). On all
# addresses that is a name others can reach: the machine's full name, or
# else its first address beyond the loopback.
advertised=$bind_address
case $bind_address in
  127.*|localhost) ;;
  *)
    echo "$0: warning: listening on $bind_address opens the server to the network," \
      "its admin pages too (behind the admin password in $run_dir/secrets/admin)" >&2
    if [ "$bind_address" = 0.0.0.0 ]; then
      advertised=$(hostname -f 2>/dev/null || true)
      if [[ $advertised != *.* || ! $advertised =~ ^[0-9A-Za-z.-]+$ ]]; then
        advertised=$(hostname -I 2>/dev/null | tr ' ' '\n' | grep -m1 -E '^[0-9]+(\.[0-9]+){3}$' || true)
      fi
      [ -n "$advertised" ] || advertised=127.0.0.1
    fi
    ;;
esac
for mount in "${mounts[@]}"; do
  [[ $mount =~ ^/[0-9A-Za-z_-]+(\.[0-9A-Za-z._-]+)?$ ]] ||
    { echo "$0: RADIO_MOUNTS: '$mount' is not a mount name like /quorvane.ogg" >&2; exit 2; }
done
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
# RADIO_DATA, the data directory, lends the page its pi-walk picture, made a
# PNG for browsers; formats are named, so no file name is read as one. The
# page shows what the window shows of it: the walk in its top-left 370x402
# pixels (the 850x520 window draws the picture from 480,118); below the walk
# the picture holds a mosaic that only looks like noise there.
if [ -n "${RADIO_DATA:-}" ] && [ -f "$RADIO_DATA/graph.bmp" ] && command -v convert >/dev/null; then
  convert "bmp:$(cd "$RADIO_DATA" && pwd)/graph.bmp" -crop 370x402+0+0 +repage "png:$run_dir/web/graph.png" ||
    echo "$0: the picture was not converted; the page shows none" >&2
fi
chmod 644 "$run_dir/web"/*

relay=""
if [ -n "$relay_source" ]; then
  relay="<relay><server>$relay_host</server><port>$relay_port</port><mount>$relay_mount</mount>"
  relay+="<local-mount>$relay_mount</local-mount><on-demand>0</on-demand></relay>"
fi

# standin_of MOUNT: the stand-in's mount, "-standin" before the first dot.
standin_of() {
  local name=${1%%.*}
  echo "$name-standin${1#"$name"}"
}
fallbacks=""
for mount in "${mounts[@]}"; do
  fallbacks+="<mount type=\"normal\"><mount-name>$mount</mount-name><charset>UTF-8</charset>"
  fallbacks+="<fallback-mount>$(standin_of "$mount")</fallback-mount><fallback-override>1</fallback-override></mount>"
done

# Each password on its own line, so that an unusable one stops the script
# before any configuration is written.
source_password=$(password source)
relay_password=$(password relay)
admin_password=$(password admin)
# The template is filled in by the shell itself and written by its builtin
# printf: a password passed to sed or another program would stand in that
# process's arguments, which every user of the machine can read.
config=$(<"$here/icecast.xml.in")
config=${config//@HOSTNAME@/"$advertised"}
config=${config//@PORT@/"$port"}
config=${config//@BIND_ADDRESS@/"$bind_address"}
config=${config//@LISTENERS@/"$listeners"}
config=${config//@SOURCES@/"$sources"}
config=${config//@SOURCE_PASSWORD@/"$source_password"}
config=${config//@RELAY_PASSWORD@/"$relay_password"}
config=${config//@ADMIN_PASSWORD@/"$admin_password"}
config=${config//@LOG_DIR@/"$run_dir/log"}
config=${config//@WEB_ROOT@/"$run_dir/web"}
config=${config//@RUN_DIR@/"$run_dir"}
config=${config//<!--@RELAY@-->/"$relay"}
config=${config//<!--@FALLBACKS@-->/"$fallbacks"}
config=${config//<!--@CHANGEOWNER@-->/"$changeowner"}
printf '%s\n' "$config" >"$run_dir/icecast.xml.new"
mv "$run_dir/icecast.xml.new" "$run_dir/icecast.xml"
