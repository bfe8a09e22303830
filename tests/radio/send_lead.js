// Listens to a FLAC-in-Ogg mount for SECONDS and prints how far ahead of the
// live clock the station sends, in frames. The mount is one unbroken stream,
// so every page ends at a song frame: ORIGIN, the frame the station began
// sending at, plus the page's granule position.
// The station sends each piece of sound when the clock is LEAD before its
// end, so for what arrives at one moment, the latest page end is at most the
// live frame + LEAD, and the first page end of the next arrival is past it.
// Over many arrivals the two bounds close in on LEAD, whatever the page
// sizes and Icecast's burst; the lower one, reached whenever a page ends
// where a send ends (at every measure's end), is the sharper. The live frame
// is LIVE_FRAME at the wall-clock second AT (from `quorvane-tool now`).
// Prints the lower bound, then the upper one.
// Usage: node send_lead.js PORT MOUNT SECONDS LIVE_FRAME AT ORIGIN, with the
// song's rate in QV_RATE (lib.sh reads it from the build).
const http = require("http");
const [port, mount, seconds, liveFrame, at, origin] = process.argv.slice(2);
const kRate = Number(process.env.QV_RATE);

const live = wallSeconds => Number(liveFrame) + (wallSeconds - Number(at)) * kRate;
const now = () => (performance.timeOrigin + performance.now()) / 1000;

let buffer = Buffer.alloc(0);
// Per arrival: its wall-clock second and the song frames its pages end at.
const arrivals = [];
let firstAt = null;

function readPages(arrival) {
  for (;;) {
    const start = buffer.indexOf("OggS");
    if (start < 0 || buffer.length < start + 27) return;
    const segments = buffer[start + 26];
    if (buffer.length < start + 27 + segments) return;
    let size = 0;
    for (let i = 0; i < segments; ++i) size += buffer[start + 27 + i];
    const end = start + 27 + segments + size;
    if (buffer.length < end) return;
    const granule = buffer.readBigInt64LE(start + 6);
    // Header pages carry no sound (granule 0).
    if (granule > 0n) arrival.ends.push(Number(origin) + Number(granule));
    buffer = buffer.subarray(end);
  }
}

const request = http.get(`http://127.0.0.1:${port}${mount}`, response => {
  response.on("data", chunk => {
    const arrival = {at: now(), ends: []};
    buffer = Buffer.concat([buffer, chunk]);
    readPages(arrival);
    // Icecast's burst on connecting is left out.
    if (firstAt === null) firstAt = arrival.at;
    if (arrival.ends.length > 0 && arrival.at - firstAt > 5) arrivals.push(arrival);
  });
});
request.on("error", error => {
  console.error(`send_lead: ${error.message}`);
  process.exit(1);
});
setTimeout(() => {
  request.destroy();
  if (arrivals.length < 2) {
    console.error("send_lead: no pages of sound arrived");
    process.exit(1);
  }
  let atMost = Infinity;
  let atLeast = -Infinity;
  for (let i = 0; i + 1 < arrivals.length; ++i) {
    const liveThen = live(arrivals[i].at);
    atLeast = Math.max(atLeast, Math.max(...arrivals[i].ends) - liveThen);
    atMost = Math.min(atMost, Math.min(...arrivals[i + 1].ends) - liveThen);
  }
  console.log(`${Math.round(atLeast)} ${Math.round(atMost)}`);
}, Number(seconds) * 1000);
