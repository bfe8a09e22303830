# A day on the air: the live station streams for an hour (QV_RADIO_SECONDS)
# to a real Icecast, in FLAC, whose sound can be checked frame for frame.
# Through it the station's memory stays flat, it stays on the clock (a
# listener at the end finds the same send lead as one at the start, within
# 50 ms), no piece is late, and what listeners hear at the start and at the
# end is the render frame for frame across every measure join. Prints the
# memory samples, the leads and the station's share of a processor.
source "$(dirname "$0")/../radio/radio_lib.sh"

readonly SECONDS_ON_AIR=${QV_RADIO_SECONDS:-3600}
readonly SAMPLES=12
readonly CLOCK_TICKS=$(getconf CLK_TCK)

port=$(free_port)
start_icecast server "$port"
start_station station server "$port" /day.ogg --codec flac
wait_for_join station >/dev/null
pid=$STATION_PID_station
# The song frame the stream's granule positions count from: where the
# station began sending (given to the millisecond; the lead's drift does not
# depend on it).
origin=$(sed -nE 's/.*joined the live song at measure ([0-9]+) at ([0-9.]+) s.*/\1 \2/p' \
  "$E2E_DIR/station.log" | head -1 | awk -v m=$QV_MEASURE_FRAMES -v r=$QV_RATE '{ printf "%.0f", ($1 - 1) * m + $2 * r }')
[ -n "$origin" ] || fail "the station did not say where it began sending"
poll_until 30 "sound on /day.ogg" mount_gives "$port" /day.ogg 4096
# Past the measure the station joined in, which starts inside it.
joined=$(sed -nE 's/.*joined the live song at measure ([0-9]+) .*/\1/p' "$E2E_DIR/station.log" | head -1)
past_joined() { [ "$(live_frame)" -ge $((joined * QV_MEASURE_FRAMES)) ]; }
poll_until 30 "the live song past measure $joined, the one the station joined in" past_joined

# The live frame at a wall-clock moment, once: both leads use the same map.
read -r before _ < <(date +%s.%N)
live=$(live_frame)
read -r after _ < <(date +%s.%N)
at=$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.6f", (a + b) / 2 }')

# check_listener NAME: the send lead over 20 s and 12 s of sound matched
# against a render; prints the lead in frames.
check_listener() {
  local name=$1 lead high heard song render_start line
  read -r lead high < <(node "$(dirname "$0")/../radio/send_lead.js" "$port" /day.ogg 20 "$live" "$at" "$origin") ||
    fail "$name: no lead measured"
  heard=$(listen "$port" /day.ogg 12 "$E2E_DIR/$name.raw")
  song=$(( heard / QV_MEASURE_FRAMES + 1 ))
  # A render begun 12 measures earlier sends what the station sends by then.
  render_start=$(( song - 12 ))
  render_from "$render_start" 18 "$E2E_DIR/$name.render.raw"
  line=$(match "$render_start" "$E2E_DIR/$name.render.raw" "$E2E_DIR/$name.raw" "$heard")
  echo "$name: lead $(awk -v l="$lead" -v b="$high" \
    'BEGIN { printf "%.1f ms (at most %.1f)", l / 44.1, b / 44.1 }'); $line" >&2
  [ "$(field differing "$line")" = 0 ] || fail "$name: the sound differs from the render"
  echo "$lead"
}

# memory: VmRSS and VmHWM of the station in kB.
memory() { awk '/^VmRSS/ { rss = $2 } /^VmHWM/ { hwm = $2 } END { print rss, hwm }' "/proc/$pid/status"; }
# cpu_ticks: the station's user and system time.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

first_lead=$(check_listener start)
began=$(date +%s.%N)
ticks_began=$(cpu_ticks)
rss=()
for sample in $(seq "$SAMPLES"); do
  sleep $(( SECONDS_ON_AIR / SAMPLES ))
  kill -0 "$pid" 2>/dev/null || fail "the station ended: $(tail -5 "$E2E_DIR/station.log")"
  read -r now_rss hwm < <(memory)
  rss+=("$now_rss")
  echo "after $(( sample * SECONDS_ON_AIR / SAMPLES )) s: VmRSS $now_rss kB, VmHWM $hwm kB"
done
ticks_ended=$(cpu_ticks)
ended=$(date +%s.%N)
last_lead=$(check_listener end)

awk -v t=$(( ticks_ended - ticks_began )) -v hz="$CLOCK_TICKS" -v a="$began" -v b="$ended" \
  'BEGIN { printf "the station used %.1f%% of a processor\n", 100 * t / hz / (b - a) }'
drift=$(( last_lead - first_lead ))
awk -v d=$drift 'BEGIN { printf "the send lead moved %.1f ms over the day\n", d / 44.1 }'
[ ${drift#-} -le 2205 ] || fail "the station moved $drift frames against the clock"
# Flat: after the first sample (the ring and the encoders filled), the
# resident size grows by less than a megabyte. A sample file (8 MB) is held
# while the next section's is loaded ahead and given back when let go, so
# the size swings by that much for under a sample's time; what would grow
# is its floor, the least of the last three samples against the least of
# the first three (a steady leak shows four fifths of itself there).
least() { printf '%s\n' "$@" | sort -n | head -1; }
earlier=$(least "${rss[@]:0:3}")
later=$(least "${rss[@]: -3}")
growth=$(( later - earlier ))
echo "the resident size's floor, from the first three samples to the last three: $growth kB"
[ $growth -le 1024 ] || fail "the station's memory grew by $growth kB: ${rss[*]}"
if grep -q "held up" "$E2E_DIR/station.log"; then fail "skips: $(grep "held up" "$E2E_DIR/station.log")"; fi
grep -q "lost the server\|cannot reach" "$E2E_DIR/station.log" && fail "the server was lost: $(cat "$E2E_DIR/station.log")"
echo "PASS"
