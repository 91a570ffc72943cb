// Key-down to the first sound sample in the browser: the web build's page
// in headless Chromium, the dot lever pressed with real key events at
// random phases, each press's first sample found in what the page's
// AudioWorklet played and put on the page's clock by the audio context's
// output timestamp (the time the browser says the sample leaves for the
// sound card). Split in two: the browser's own share, from the sample the
// worklet renders to the one that leaves (the context's clock against its
// output timestamp, taken at one moment, many times over), and the
// page's, the rest: from the key to the worklet's rendering of the
// sample. Prints one line a figure, "NAME<TAB>VALUE<TAB>UNIT", for
// paxmere-bench (web_latency.cc).
//   node bench/web_latency.mjs SITE_DIR PRESSES [LATENCY]
// LATENCY is the page's ?latency= (the lowest the browser grants when
// none is given).
import {launch, serve, sleep} from '../tests/web/browser.mjs';

const [site, pressesText, latency] = process.argv.slice(2);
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
  await page.goto(server.url + (latency ? `?latency=${latency}` : ''));
  await page.until(onScreen('Key anything'), 20000, 'the title box');
  await page.key('rawKeyDown', {...kDot, modifiers: 2});
  await sleep(20);
  await page.key('keyUp', kDot);
  await page.until(onScreen('Main menu'), 5000, 'the main menu');
  await page.until('Module.paxmereSampleRate', 5000, 'the sound');
  await page.until('Module.paxmereTickOrigin', 5000,
                   'the keyer on the audio thread');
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
    // The browser's share: how far the sample it plays trails the one the
    // worklet renders, at one moment; the median of many.
    const shares = [];
    for (let i = 0; i < 50; ++i) {
      const out = Module.paxmereOutputTimestamp();
      const rendered = Module.paxmereAudioNow() / rec.rate;
      shares.push((rendered - out.contextTime) * 1000 -
                  (performance.now() - out.performanceTime));
      await new Promise((r) => setTimeout(r, 7));
    }
    shares.sort((a, b) => a - b);
    return {starts, downs: leverDowns, late: rec.late.length, stalls: rec.stalls,
            browser: shares[shares.length >> 1],
            output: Module.paxmereOutputLatencyMs(),
            base: Module.paxmereBaseLatencyMs()};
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
  if (result.stalls > 0) {
    throw new Error(`the audio thread stalled ${result.stalls} times`);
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
  print('browser', result.browser, 'ms');
  print('page_mean', mean - result.browser, 'ms');
  print('page_p99', at(0.99) - result.browser, 'ms');
  print('page_max', delays[delays.length - 1] - result.browser, 'ms');
  print('output', result.output, 'ms');
  print('base', result.base, 'ms');
  print('late', result.late, '');
} catch (error) {
  console.error(error.message);
  status = 1;
} finally {
  await browser.close();
  server.close();
}
process.exit(status);
