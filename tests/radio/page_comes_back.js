// The listening page when the station goes away and comes back under
// `make radio`: the page plays, the station is killed (SIGKILL), the page
// says the station is away, run.sh starts the station again, and the page
// plays again within 10 s of the new station's joining the live song.
// Usage: node page_comes_back.js BROWSER URL RUN_OUTPUT
// RUN_OUTPUT is what run.sh printed so far (it names the station's process
// and the station's lines say when it joined).
const fs = require("fs");
const { launch, viewports } = require("./browsers");

const [browserName, url, runOutput] = process.argv.slice(2);
const kAwayText = "The station is away, trying again…";
const kMostSecondsToReturn = 10;

function fail(message) {
  throw new Error(`${browserName}: ${message}`);
}
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// until(seconds, what, check): check() until it gives something true.
async function until(seconds, what, check) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > deadline) fail(`waited ${seconds} s for ${what}`);
    await sleep(100);
  }
}

function runLines(pattern) {
  return fs.readFileSync(runOutput, "utf8").split("\n").filter(line => pattern.test(line));
}

(async () => {
  const { browser, close } = await launch(browserName);
  try {
    const page = await browser.newPage();
    await page.setViewport(viewports[0]);
    await page.goto(url, { waitUntil: "load" });
    const seen = () => page.evaluate(() => ({
      state: document.getElementById("state").textContent,
      time: document.getElementById("player").currentTime,
    }));
    await page.evaluate(() => document.getElementById("player").play());
    await until(20, "the page to play", async () => {
      const now = await seen();
      return now.state.startsWith("Playing") && now.time > 2;
    });

    const started = runLines(/^radio: the station started as process \d+$/);
    const station = Number(started[started.length - 1].match(/\d+$/)[0]);
    const joinsBefore = runLines(/joined the live song/).length;
    process.kill(station, "SIGKILL");
    console.log(`${browserName}: killed the station, process ${station}`);

    await until(20, `the page to say '${kAwayText}'`,
                async () => (await seen()).state === kAwayText);
    console.log(`${browserName}: the page says: ${kAwayText}`);
    await until(60, "the station to be started again and join",
                () => runLines(/joined the live song/).length > joinsBefore);
    const joined = Date.now();
    // Playing again: the player says so and its time moves on.
    let before = null;
    await until(kMostSecondsToReturn, "the page to play again once the station was back", async () => {
      const now = await seen();
      const moving = before !== null && now.time > before.time;
      before = now;
      return now.state.startsWith("Playing") && moving;
    });
    console.log(`${browserName}: playing again ${((Date.now() - joined) / 1000).toFixed(1)} s after the station joined`);
  } finally {
    await close();
  }
})().catch(error => {
  console.error(`FAIL: ${error.message}`);
  process.exitCode = 1;
});
