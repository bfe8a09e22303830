// A listener's player that plays what its decoder hands it in real time
// once a second of it has come, as players start (GStreamer hands on a
// short buffer, then fills its own before it plays on), with no buffer of
// its own beyond what came meanwhile:
// keeps the first BYTES of the song's sound (QV_SECOND_BYTES a second, from
// the environment as lib.sh reads it from the build) in OUT, and
// prints how long it would have had nothing to play, in all and at most at
// once, in seconds, and when in the listen it ran dry for more than 50 ms
// and for how long ("SECONDS:DURATION,...").
//   node player_clock.js OUT BYTES
const fs = require("fs");
const [out, wanted] = [process.argv[2], Number(process.argv[3])];
const file = fs.openSync(out, "w");
const bytesPerSecond = Number(process.env.QV_SECOND_BYTES);
let received = 0;
let started = null;   // when the first sound came
let waited = 0;       // seconds with nothing to play, so far
let longest = 0;
const silences = [];
process.stdin.on("data", chunk => {
  const now = Number(process.hrtime.bigint()) / 1e9;
  if (started === null && received + chunk.length >= bytesPerSecond) started = now;
  // What the player would have played by now, had it never run dry.
  const played = started === null ? 0 : (now - started - waited) * bytesPerSecond;
  if (played > received) {
    const dry = (played - received) / bytesPerSecond;
    waited += dry;
    longest = Math.max(longest, dry);
    if (dry > 0.05) silences.push(`${(received / bytesPerSecond).toFixed(2)}:${dry.toFixed(3)}`);
  }
  const kept = chunk.subarray(0, Math.max(0, wanted - received));
  fs.writeSync(file, kept);
  received += chunk.length;
  if (received >= wanted) finish();
});
process.stdin.on("end", finish);
let done = false;
function finish() {
  if (done) return;
  done = true;
  fs.closeSync(file);
  console.log(`silent_seconds ${waited.toFixed(3)} longest_silence ${longest.toFixed(3)} ` +
              `silences ${silences.join(",") || "-"}`);
  process.exit(0);
}
