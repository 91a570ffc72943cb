// Key-down to the first sound sample in the browser: the web build's page
// in headless Chromium, the dot lever pressed with real key events at
// random phases, each press's first sample found in what the page's
// AudioWorklet played and put on the page's clock by the audio context's
// output timestamp (the time the browser says the sample leaves for the
// sound card). Prints one line a figure, "NAME<TAB>VALUE<TAB>UNIT", for
// paxmere-bench (web_latency.cc).
//   node bench/web_latency.mjs SITE_DIR PRESSES
import {launch, serve, sleep} from '../tests/web/browser.mjs';

const [site, pressesText] = process.argv.slice(2);
const presses = Number(pressesText) || 50;

const kDot = {key: 'Control', code: 'ControlLeft', keyCode: 17};
const kScreen = 'Module.paxmereScreenRows ? Module.paxmereScreenRows() : []';
const onScreen = (text) =>
  `(${kScreen}).some((row) => row.includes(${JSON.stringify(text)}))`;

// The page notes when each key-down of the lever was made.
const kNoteKeys = `window.leverDowns = [];
  document.addEventListener('keydown', (e) => {
    if (e.code === 'ControlLeft' && !e.repeat) leverDowns.push(e.timeStamp);
  }, true);`;

const server = await serve(site);
const browser =
    await launch(process.env.PAXMERE_CHROMIUM || '/usr/bin/chromium');
let status = 0;
try {
  const page = await browser.newPage();
  await page.addScriptBeforeLoad(kNoteKeys);
  await page.goto(server.url);
  await page.until(onScreen('Key anything'), 20000, 'the title box');
  await page.key('rawKeyDown', {...kDot, modifiers: 2});
  await sleep(20);
  await page.key('keyUp', kDot);
  await page.until(onScreen('Main menu'), 5000, 'the main menu');
  await page.until('Module.paxmereSampleRate', 5000, 'the sound');
  await sleep(500);
  await page.eval('leverDowns.length = 0');
  await page.eval(`Module.paxmereRecord(${presses * 0.5 + 2})`);
  for (let i = 0; i < presses; ++i) {
    // A dot and its letter gap, then a wait of random length, so that the
    // presses fall at every phase of the tick.
    await sleep(300 + Math.random() * 100);
    await page.key('rawKeyDown', {...kDot, modifiers: 2});
    await sleep(20);
    await page.key('keyUp', kDot);
  }
  await sleep(400);
  const result = await page.eval(`(async () => {
    const rec = await Module.paxmereRecorded();
    const stamp = Module.paxmereOutputTimestamp();
    // Each tone's first sample that is not silence, on the page's clock.
    const starts = [];
    let quiet = true;
    for (let i = 0; i < rec.samples.length; ++i) {
      if (rec.samples[i] !== 0 && quiet) {
        const seconds = (rec.at + i) / rec.rate;
        starts.push(stamp.performanceTime +
                    (seconds - stamp.contextTime) * 1000);
      }
      if (rec.samples[i] !== 0) quiet = false;
      else if (i > 0 && rec.samples[i - 1] === 0) quiet = true;
    }
    return {starts, downs: leverDowns, late: rec.late.length,
            output: Module.paxmereOutputLatencyMs()};
  })()`);
  // Each key-down and the first tone that starts after it.
  const delays = [];
  for (const down of result.downs) {
    const start = result.starts.find((s) => s >= down);
    if (start !== undefined && start - down < 200) delays.push(start - down);
  }
  if (delays.length < presses * 0.9) {
    throw new Error(`only ${delays.length} of ${presses} presses sounded`);
  }
  delays.sort((a, b) => a - b);
  const at = (p) => delays[Math.min(delays.length - 1,
                                    Math.floor(p * delays.length))];
  const mean = delays.reduce((a, b) => a + b, 0) / delays.length;
  const print = (name, value, unit) =>
    console.log(`${name}\t${value.toFixed(3)}\t${unit}`);
  print('mean', mean, 'ms');
  print('p99', at(0.99), 'ms');
  print('max', delays[delays.length - 1], 'ms');
  print('output', result.output, 'ms');
  print('late', result.late, '');
} catch (error) {
  console.error(error.message);
  status = 1;
} finally {
  await browser.close();
  server.close();
}
process.exit(status);
