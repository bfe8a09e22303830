// The two browsers the page is tested in, from Debian's packages, headless,
// each with a profile of its own that is removed with it. Both may play
// without a click. Sound goes to the sound server the test started
// (PULSE_SERVER), as on a desktop: Firefox without one reports a decode
// error for its missing output.
const puppeteer = require("puppeteer-core");
const fs = require("fs");
const os = require("os");
const path = require("path");

const executables = { chromium: "/usr/bin/chromium", firefox: "/usr/bin/firefox-esr" };

async function launch(name) {
  if (!executables[name]) throw new Error(`no browser called '${name}'`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `qv-${name}-`));
  const options = name === "firefox"
    ? { browser: "firefox", headless: true,
        extraPrefsFirefox: { "media.autoplay.default": 0, "media.autoplay.blocking_policy": 0 } }
    : { args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--autoplay-policy=no-user-gesture-required",
               // Chromium refuses to start as root with its sandbox on.
               ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])] };
  const browser = await puppeteer.launch({
    executablePath: executables[name], userDataDir: profile, ...options });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The first screen of a phone (390x844, of which its browser leaves 701 px
// to the page) and of a 1366x768 laptop (657 px left to the page).
const viewports = [
  { name: "phone", width: 390, height: 701, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  { name: "laptop", width: 1366, height: 657 },
];

module.exports = { launch, viewports };
