// Polls Icecast's status JSON ten times a second for SECONDS and prints, for
// every measure whose title both mounts showed, how far apart in time the
// two titles changed to it. Usage: node title_changes.js PORT MOUNT_A MOUNT_B SECONDS
const [port, mountA, mountB, seconds] = process.argv.slice(2);

async function titles() {
  const status = await (await fetch(`http://127.0.0.1:${port}/status-json.xsl`)).json();
  let sources = status.icestats.source || [];
  if (!Array.isArray(sources)) sources = [sources];
  const measureOf = mount => {
    const source = sources.find(s => new URL(s.listenurl).pathname === mount);
    const match = source && source.title ? /^measure (\d+) /.exec(source.title) : null;
    return match ? Number(match[1]) : null;
  };
  return [measureOf(mountA), measureOf(mountB)];
}

(async () => {
  const changed = [new Map(), new Map()];
  const last = [null, null];
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const now = Date.now();
    const measures = await titles();
    measures.forEach((measure, i) => {
      if (measure === null) throw new Error(`no measure in the title of ${i ? mountB : mountA}`);
      if (measure !== last[i]) changed[i].set(measure, now);
      last[i] = measure;
    });
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  // The first title seen is no change.
  for (const map of changed) map.delete(map.keys().next().value);
  let worst = 0;
  let both = 0;
  for (const [measure, at] of changed[0]) {
    if (!changed[1].has(measure)) continue;
    both += 1;
    worst = Math.max(worst, Math.abs(at - changed[1].get(measure)));
  }
  if (both < 2) throw new Error(`only ${both} title changes seen on both mounts`);
  console.log(`${both} ${(worst / 1000).toFixed(2)}`);
})().catch(error => {
  console.error(error.message);
  process.exit(1);
});
