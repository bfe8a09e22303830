// The listening page in Debian's chromium, headless: it loads from Icecast's
// web root, its audio element plays (currentTime advances) and the
// now-playing line names a measure. Usage: node listening_page.js URL
const puppeteer = require("puppeteer-core");
const fs = require("fs");
const os = require("os");
const path = require("path");

function fail(message) {
  console.error(`FAIL: ${message}`);
  process.exitCode = 1;
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "qv-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    userDataDir: profile,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--autoplay-policy=no-user-gesture-required"],
  });
  try {
    const page = await browser.newPage();
    const response = await page.goto(process.argv[2], { waitUntil: "load" });
    if (!response.ok()) return fail(`the page answered ${response.status()}`);
    // A listener presses play.
    await page.click("#player");
    await page.evaluate(() => document.getElementById("player").play());
    const times = [];
    for (let second = 0; second < 8; ++second) {
      await new Promise(resolve => setTimeout(resolve, 1000));
      times.push(await page.evaluate(() => document.getElementById("player").currentTime));
    }
    const line = await page.evaluate(() => document.getElementById("now-playing").textContent);
    console.log(`currentTime over 8 s: ${times.map(t => t.toFixed(2)).join(" ")}`);
    console.log(`now playing: ${line}`);
    const advance = times[times.length - 1] - times[2];
    if (!(advance > 4)) fail(`currentTime advanced ${advance.toFixed(2)} s in 5 s`);
    if (!/^measure \d+ · \d{4}h \d\dm \d\ds · pi decimal place \d+ · pi digits 0x[0-9A-F]{8}$/.test(line)) {
      fail(`the now-playing line reads '${line}'`);
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch(error => fail(error.stack));
