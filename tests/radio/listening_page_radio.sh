# The listening page served from Icecast's web root, in a real headless
# chromium: it loads, its player plays the station and the now-playing line,
# taken from Icecast's status JSON, names the measure.
source "$(dirname "$0")/radio_lib.sh"

here=$(cd "$(dirname "$0")" && pwd)
[ -d "$here/node_modules/puppeteer-core" ] ||
  fail "puppeteer-core is missing: run 'npm ci' in tests/radio (make deps does)"

port=$(free_port)
start_icecast server "$port"
start_station vorbis server "$port" /quorvane.ogg
wait_for_join vorbis >/dev/null
sleep 2
node "$here/listening_page.js" "http://127.0.0.1:$port/listen.html" || fail "the page in chromium"
echo "PASS"
