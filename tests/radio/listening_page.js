// The listening page in Debian's chromium or firefox-esr, headless, at a
// phone's first screen and at a laptop's: it loads from Icecast's web root,
// has the player and the live measure, clock and digits on the first screen,
// shows the walk of the picture, picks a stream the browser plays, and plays
// it with currentTime advancing steadily and no media error. In chromium the
// sound decoded in the page is captured there (Web Audio) and written out for
// the caller to match against `render`.
// Usage: node listening_page.js BROWSER URL SECONDS OUT_PREFIX
// writes, in chromium, OUT_PREFIX-<viewport>.raw (16-bit stereo at the song's
// rate, QV_RATE in the environment, as lib.sh reads it from the build) and
// OUT_PREFIX-<viewport>.start (the Unix time in ms its first frame was heard).
const fs = require("fs");
const { launch, viewports } = require("./browsers");

const [browserName, url, secondsText, outPrefix] = process.argv.slice(2);
const seconds = Number(secondsText);
const capturing = browserName === "chromium";
// What the page picks in either browser (both play MP3).
const stream = "/quorvane.mp3";

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
}

// Runs in the page: the player's sound goes through an AudioWorklet, on
// the audio thread, which hands it over as 16-bit stereo; what arrives
// before the player plays is dropped. (A ScriptProcessor runs on the page's
// main thread and loses blocks whenever that thread is late.)
async function startCapture(rate) {
  const recorder = `
    class Recorder extends AudioWorkletProcessor {
      constructor() { super(); this.block = new Int16Array(8192); this.used = 0; }
      process(inputs) {
        const [left, right] = inputs[0].length === 2 ? inputs[0] : [inputs[0][0], inputs[0][0]];
        if (!left) return true;
        for (let i = 0; i < left.length; ++i) {
          this.block[this.used++] = Math.max(-32768, Math.min(32767, Math.round(left[i] * 32768)));
          this.block[this.used++] = Math.max(-32768, Math.min(32767, Math.round(right[i] * 32768)));
          if (this.used === this.block.length) {
            this.port.postMessage(this.block, [this.block.buffer]);
            this.block = new Int16Array(8192);
            this.used = 0;
          }
        }
        return true;
      }
    }
    registerProcessor("recorder", Recorder);`;
  const player = document.getElementById("player");
  const context = new AudioContext({ sampleRate: rate });
  await context.audioWorklet.addModule(
    URL.createObjectURL(new Blob([recorder], { type: "text/javascript" })));
  const source = context.createMediaElementSource(player);
  const node = new AudioWorkletNode(context, "recorder", { outputChannelCount: [2] });
  window.captured = [];
  window.heardFrom = 0;
  node.port.onmessage = event => {
    if (player.paused || player.currentTime === 0) return;
    if (window.heardFrom === 0) window.heardFrom = Date.now() - context.baseLatency * 1000;
    window.captured.push(event.data);
  };
  source.connect(node);
  node.connect(context.destination);
  await context.resume();
  await player.play();
}

// Runs in the page: what was captured since the last call, as base64.
function takeCaptured() {
  const chunks = window.captured.splice(0);
  let text = "";
  for (const chunk of chunks) {
    const bytes = new Uint8Array(chunk.buffer);
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
  }
  return btoa(text);
}

async function listen(browser, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const response = await page.goto(url, { waitUntil: "load" });
  if (!response.ok()) return fail(`${viewport.name}: the page answered ${response.status()}`);
  const layout = await page.evaluate(() => {
    const bottom = id => Math.round(document.getElementById(id).getBoundingClientRect().bottom);
    const picture = document.getElementById("picture");
    return {
      overflow: document.documentElement.scrollWidth - window.innerWidth,
      screen: window.innerHeight,
      player: bottom("player"),
      live: bottom("live"),
      picture: `${picture.naturalWidth}x${picture.naturalHeight}`,
      source: document.getElementById("player").currentSrc,
    };
  });
  console.log(`${browserName} ${viewport.name}: ${JSON.stringify(layout)}`);
  if (layout.overflow > 0) fail(`${viewport.name}: the page is ${layout.overflow} px too wide`);
  if (layout.player > layout.screen || layout.live > layout.screen) {
    fail(`${viewport.name}: the player ends at ${layout.player} px and the live line at ` +
         `${layout.live} px, below the first screen of ${layout.screen} px`);
  }
  // The walk alone, as the window shows it.
  if (layout.picture !== "370x402") fail(`${viewport.name}: the picture is ${layout.picture}`);
  if (!layout.source.endsWith(stream)) fail(`${viewport.name}: it plays '${layout.source}'`);

  await page.evaluate(() => {
    window.mediaErrors = [];
    const player = document.getElementById("player");
    player.addEventListener("error", () => window.mediaErrors.push(
      `${player.error.code} ${player.error.message} at ${player.currentTime.toFixed(2)} s`));
  });
  if (!capturing) await page.evaluate(() => document.getElementById("player").play());
  if (capturing) await page.evaluate(startCapture, Number(process.env.QV_RATE));
  const times = [];
  const pieces = [];
  for (let second = 0; second < seconds; ++second) {
    await new Promise(resolve => setTimeout(resolve, 1000));
    // The page's own clock beside currentTime: node's sleeps run late on a
    // busy machine, the page's clock does not.
    times.push(await page.evaluate(() => [performance.now() / 1000,
                                          document.getElementById("player").currentTime]));
    if (capturing) pieces.push(Buffer.from(await page.evaluate(takeCaptured), "base64"));
  }
  const heardFrom = capturing ? await page.evaluate(() => window.heardFrom) : 0;
  const mediaErrors = await page.evaluate(() => window.mediaErrors);
  const shown = await page.evaluate(() => ({
    line: document.getElementById("now-playing").textContent,
    measure: document.getElementById("measure").textContent,
    clock: document.getElementById("clock").textContent,
    digits: document.getElementById("digits").textContent,
  }));
  await page.close();

  if (mediaErrors.length) fail(`${viewport.name}: the player reported errors: ${mediaErrors.join("; ")}`);
  console.log(`${viewport.name}: currentTime ${times.map(t => t[1].toFixed(2)).join(" ")}`);
  console.log(`${viewport.name}: now playing: ${shown.line}`);
  // Once playing (three seconds allowed for the start), currentTime keeps
  // pace with the page's clock: no stall, no jump.
  for (let i = 4; i < times.length; ++i) {
    const wall = times[i][0] - times[i - 1][0];
    const played = times[i][1] - times[i - 1][1];
    if (!(Math.abs(played - wall) < 0.3)) {
      fail(`${viewport.name}: currentTime moved ${played.toFixed(2)} s in ${wall.toFixed(2)} s (second ${i + 1})`);
    }
  }
  if (!/^measure \d+ · \d{4}h \d\dm \d\ds · pi decimal place \d+ · pi digits 0x[0-9A-F]{8}$/.test(shown.line)) {
    fail(`${viewport.name}: the now-playing line reads '${shown.line}'`);
  }
  if (!/^\d+$/.test(shown.measure) || !/^\d{4}h \d\dm \d\ds$/.test(shown.clock) ||
      !/^0x[0-9A-F]{8}$/.test(shown.digits)) {
    fail(`${viewport.name}: it shows measure '${shown.measure}', clock '${shown.clock}', digits '${shown.digits}'`);
  }
  if (!capturing) return;
  fs.writeFileSync(`${outPrefix}-${viewport.name}.raw`, Buffer.concat(pieces));
  fs.writeFileSync(`${outPrefix}-${viewport.name}.start`, `${Math.round(heardFrom)}\n`);
}

(async () => {
  const { browser, close } = await launch(browserName);
  try {
    for (const viewport of viewports) await listen(browser, viewport);
  } finally {
    await close();
  }
})().catch(error => fail(error.stack));
