# The server script keeps its secrets out of every process's arguments, and
# its limits are real: with the defaults 500 listeners at once are all served;
# with RADIO_LISTENERS a full server turns the rest away.
source "$(dirname "$0")/radio_lib.sh"

# Every program run.sh starts, traced: no password may stand in its arguments.
build=$(radio_build)
port=$(free_port)
env RADIO_PORT="$port" strace -f -qq -e trace=execve -s 65535 -o "$E2E_DIR/exec.trace" \
  bash -c 'echo $$ >"$1"; exec env --default-signal=TERM "$2" "$3"' _ "$E2E_DIR/run.pid" \
  "$RADIO_SERVER_DIR/run.sh" "$build" >"$E2E_DIR/run.out" 2>&1 &
own_process $!
log_file "$E2E_DIR/run.out"
poll_until 10 "run.sh to start under strace" test -s "$E2E_DIR/run.pid"
run_script_started "$(cat "$E2E_DIR/run.pid")"
poll_until 60 "run.sh to start" grep -q "listen at" "$E2E_DIR/run.out"
kill -TERM "$(cat "$E2E_DIR/run.pid")"
poll_until 30 "run.sh to stop" grep -q "radio: stopped" "$E2E_DIR/run.out"
grep -c execve "$E2E_DIR/exec.trace" | grep -qv '^0$' || fail "nothing was traced: $(head "$E2E_DIR/exec.trace")"
for secret in source relay admin; do
  password=$(head -n 1 "$build/radio/secrets/$secret")
  [ -n "$password" ] || fail "no $secret password was made"
  if grep -F "$password" "$E2E_DIR/exec.trace" >"$E2E_DIR/leak.txt"; then
    fail "the $secret password stood in a program's arguments: $(cut -c1-200 "$E2E_DIR/leak.txt")"
  fi
done
echo "no password in the arguments of the $(grep -c execve "$E2E_DIR/exec.trace") programs run.sh ran"

# listeners PORT COUNT: COUNT listeners of /limits.mp3, arriving 50 a second
# as a crowd does (Icecast 2.4 accepts from a backlog of a few connections,
# so a crowd in one instant is partly dropped by the kernel and tried again
# later), each holding its connection until all have been answered, so that
# at the end all are on the server at once; prints how many got a stream
# (8 KB of it) and how many were refused.
listeners() {
  python3 - "$1" "$2" <<'PY'
import asyncio, sys
port, count = int(sys.argv[1]), int(sys.argv[2])
async def listen(arrival, answered, everyone_answered):
    writer = None
    try:
        await asyncio.sleep(arrival)
        reader, writer = await asyncio.wait_for(asyncio.open_connection("127.0.0.1", port), 60)
        writer.write(b"GET /limits.mp3 HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n")
        head = await asyncio.wait_for(reader.readuntil(b"\r\n\r\n"), 60)
        if b" 200 " not in head.split(b"\r\n")[0]:
            return "refused"
        await asyncio.wait_for(reader.readexactly(8192), 60)
        return "served"
    except Exception:
        return "refused"
    finally:
        answered.append(1)
        if len(answered) == count:
            everyone_answered.set()
        await everyone_answered.wait()
        if writer is not None:
            writer.close()
async def main():
    answered, everyone_answered = [], asyncio.Event()
    results = await asyncio.gather(
        *(listen(i / 50, answered, everyone_answered) for i in range(count)))
    print(results.count("served"), results.count("refused"))
asyncio.run(main())
PY
}

# The defaults of a public station: 500 listeners are all served.
port=$(free_port)
start_icecast defaults "$port"
start_station limits defaults "$port" /limits.mp3 --codec mp3
wait_for_join limits >/dev/null
read -r served refused < <(listeners "$port" 500)
[ "$served" = 500 ] || fail "of 500 listeners $served were served and $refused refused:" \
  "$(tail -n 5 "$E2E_DIR/defaults/log/error.log")"
echo "500 listeners at once were all served"

# A server full at its limit turns the rest away rather than take more.
port=$(free_port)
RADIO_LISTENERS=20 start_icecast small "$port"
grep -q "<clients>20</clients>" "$E2E_DIR/small/icecast.xml" || fail "RADIO_LISTENERS was not written"
start_station limits2 small "$port" /limits.mp3 --codec mp3
wait_for_join limits2 >/dev/null
read -r served refused < <(listeners "$port" 40)
[ "$served" -ge 1 ] && [ "$served" -le 20 ] && [ $((served + refused)) = 40 ] ||
  fail "with a limit of 20, $served of 40 listeners were served and $refused refused"
echo "with RADIO_LISTENERS=20, $served of 40 listeners were served, $refused turned away"
echo "PASS"
