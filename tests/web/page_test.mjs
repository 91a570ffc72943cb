// The trainer in a real browser: loads the web build's page in headless
// Chromium, keys it with real key-down and key-up events (the dot lever and
// typed letters), and checks the grid the page shows against the screens
// of the simulated machine for the same keys (page_menus.pxs run by
// paxmere-sim) and the sidetone against its tones, the end through "Back
// to DOS", the configuration kept in
// the browser's storage across a reload, and the break key.
//   node tests/web/page_test.mjs SITE_DIR PAXMERE_SIM
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {launch, serve, sleep} from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));
import {resolve} from 'node:path';
const [site, sim] = process.argv.slice(2).map((p) => resolve(p));
if (!site || !sim) {
  console.error('usage: page_test.mjs SITE_DIR PAXMERE_SIM');
  process.exit(2);
}

// The simulated machine's screens and files for page_menus.pxs.
function simulatedRun() {
  const dir = mkdtempSync(join(tmpdir(), 'paxmere-web-sim-'));
  try {
    const data = join(here, '..', '..', 'data');
    for (const name of readdirSync(data)) {
      copyFileSync(join(data, name), join(dir, name));
    }
    const out = execFileSync(sim, [join(here, 'page_menus.pxs'), 'TRAIN'],
                             {cwd: dir, encoding: 'utf8'});
    // The tones up to the main menu, a screen, the E's tones, a screen,
    // the configuration.
    const lines = out.split('\n');
    const isTone = (line) => /^\d+ (\d+|off)$/.test(line);
    let at = 0;
    while (isTone(lines[at])) ++at;
    const first = lines.slice(at, at + 25);
    at += 25;
    const tones = [];
    while (isTone(lines[at])) tones.push(lines[at++].split(' '));
    const second = lines.slice(at, at + 25);
    return {
      screens: [first, second],
      tones,
      config: lines.slice(at + 25).join('\n').trimEnd(),
    };
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) {
    failures++;
    if (detail) console.log(detail);
  }
}

function differences(want, got) {
  const lines = [];
  for (let row = 0; row < 25; ++row) {
    if (want[row] !== got[row]) {
      lines.push(`row ${row + 1}\n  want |${want[row]}|\n  got  |${got[row]}|`);
    }
  }
  return lines.join('\n');
}

// The samples from a tone's start to its end, measured on the sound: a
// tone's first sample is a zero crossing, so the first one heard is the
// one after it; the end's sample starts the fall of 5 ms, whose last step
// is silence again.
function markSamples(first, last, rate) {
  return (last - (Math.round(0.005 * rate) - 2)) - (first - 1);
}

// The sidetone of the typed E: one tone at the simulated machine's pitch,
// as long as its ticks, rising over 5 ms.
function checkSound({rate, samples, late: lateSpans, at}) {
  const [[onTick, hz], [offTick, off]] = expected.tones;
  if (expected.tones.length !== 2 || off !== 'off') {
    check(false, 'the simulated E is one tone', JSON.stringify(expected.tones));
    return;
  }
  const sounding = [];
  for (let i = 0; i < samples.length; ++i) {
    if (samples[i] !== 0) sounding.push(i);
  }
  if (!rate || sounding.length === 0) {
    check(false, 'the page plays the sidetone', `rate ${rate}`);
    return;
  }
  const first = sounding[0], last = sounding[sounding.length - 1];
  // Ticks and sound share the audio clock and every tone change lands at
  // its tick's sample, so the mark is as long as its ticks to the sample.
  const want = (offTick - onTick) * 3414e-6 * rate;
  const got = markSamples(first, last, rate);
  // A sample the page's thread rendered after its time (a stall of the
  // page longer than the sound's latency, on a busy machine) was never
  // heard; near the dot it moves the dot's edges.
  const late = lateSpans.filter(([from, to]) =>
    from <= at + last + 1 && to >= at + first - 1);
  if (late.length === 0) {
    check(Math.abs(got - want) < 1,
          `the dot sounds as long as its ${offTick - onTick} ticks, ` +
              'to the sample',
          `${got} samples, want ${want.toFixed(1)}`);
  } else {
    console.log(`note: the page stalled in the dot (${JSON.stringify(late)}` +
                '), which is held to ticks');
    check(Math.abs(got - want) < 2.5 * 3414e-6 * rate,
          `the dot sounds as long as its ${offTick - onTick} ticks`,
          `${got} samples, want ${want.toFixed(1)}`);
  }
  let crossings = 0;
  for (let i = first + 1; i <= last; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
  }
  const pitch = crossings * rate / (last + 1 - first);
  check(Math.abs(pitch - Number(hz)) < Number(hz) * 0.03,
        `at the simulated pitch, ${hz} Hz`, `${pitch.toFixed(1)} Hz`);
  const peak = (from, to) => {
    let p = 0;
    for (let i = from; i < to; ++i) p = Math.max(p, Math.abs(samples[i]));
    return p;
  };
  const ms = Math.round(rate / 1000);
  const full = peak(first + 6 * ms, last - 6 * ms);
  check(peak(first, first + ms) < full * 0.2 &&
            peak(first + 4 * ms, first + 6 * ms) > full * 0.9,
        'it rises over 5 ms without a click');
}

const kScreen = 'Module.paxmereScreenRows ? Module.paxmereScreenRows() : null';
const onScreen = (text) =>
  `(${kScreen} || []).some((row) => row.includes(${JSON.stringify(text)}))`;

// A typed character: key-down with its text, then key-up.
async function type(page, ch) {
  const code = /[a-z]/i.test(ch) ? `Key${ch.toUpperCase()}` : `Digit${ch}`;
  const keyCode = ch.toUpperCase().charCodeAt(0);
  await page.key('keyDown', {key: ch, code, keyCode, text: ch});
  await page.key('keyUp', {key: ch, code, keyCode});
}

const kLeftCtrl = {key: 'Control', code: 'ControlLeft', keyCode: 17};

// Screens that settle: the same rows twice, 200 ms apart.
async function settledScreen(page) {
  let last = await page.eval(kScreen);
  for (;;) {
    await sleep(200);
    const now = await page.eval(kScreen);
    if (JSON.stringify(now) === JSON.stringify(last)) return now;
    last = now;
  }
}

const expected = simulatedRun();
const server = await serve(site);
const browser = await launch(process.env.PAXMERE_CHROMIUM || '/usr/bin/chromium');
try {
  const page = await browser.newPage();
  await page.goto(server.url);
  await page.until(onScreen('Key anything'), 20000, 'the title box');
  check(true, 'the title box shows');

  // The dot lever: held for less than a dot and its space, then let go,
  // keys one dot, an E.
  await page.key('rawKeyDown', {...kLeftCtrl, modifiers: 2});
  await sleep(60);
  await page.key('keyUp', kLeftCtrl);
  await page.until(onScreen('Main menu'), 5000, 'the main menu');
  const before = await page.eval('Module.paxmereAttribute(7, 6)');

  // What the page plays from here, as its AudioWorklet plays it.
  await page.until('Module.paxmereSampleRate', 5000, 'the sound');
  await page.eval('Module.paxmereRecord(3)');
  await type(page, 'e');
  await page.until('Module.paxmereAttribute(7, 7) === ' + before, 5000,
                   'the highlight on item 2');
  await sleep(300);
  checkSound(await page.eval('Module.paxmereRecorded()'));
  let rows = await settledScreen(page);
  check(differences(expected.screens[0], rows) === '',
        'the main menu, highlight moved down, as on the simulated machine',
        differences(expected.screens[0], rows));
  check(await page.eval('Module.paxmereAttribute(7, 6)') !== before,
        'item 1 lost its highlight');

  await type(page, 'k');
  await page.until(onScreen('Key SK to exit'), 5000, 'keying practice');
  rows = await settledScreen(page);
  check(differences(expected.screens[1], rows) === '',
        'the keying practice menu, as on the simulated machine',
        differences(expected.screens[1], rows));

  await type(page, 'i');
  await page.until(onScreen('Main menu'), 5000, 'the main menu again');
  await type(page, '7');
  const code = await page.until(
      'Module.paxmereExitCode !== undefined && ' +
          '{code: Module.paxmereExitCode}',
      5000, 'the end of the program');
  check(code.code === 0, '"Back to DOS" ends the program with status 0');
  check(await page.eval(
            'getComputedStyle(document.getElementById("ended")).display') ===
            'block',
        'the page offers to start again');
  const config = await page.eval(
      'new TextDecoder().decode(FS.readFile("/paxmere/TRAIN.CFG"))');
  check(config.replace(/\r\n/g, '\n').trimEnd() === expected.config,
        'the configuration written is the simulated machine\'s',
        `want:\n${expected.config}\ngot:\n${config}`);

  // "Start again" keeps the files in storage and reloads the page.
  await page.eval('document.getElementById("again").click()');
  await sleep(500);
  await page.until(onScreen('Key anything'), 20000, 'the title box again');
  check(await page.eval(
            'FS.analyzePath("/paxmere/TRAIN.CFG").exists && ' +
            'FS.analyzePath("/paxmere/PAXMERE.QSO").exists'),
        'the configuration and the sample files are kept across a visit');

  // Ctrl-C is the break key: the program ends through its exit path.
  await page.key('rawKeyDown', {...kLeftCtrl, modifiers: 2});
  await page.key('keyDown', {key: 'c', code: 'KeyC', keyCode: 67,
                             modifiers: 2});
  await page.key('keyUp', {key: 'c', code: 'KeyC', keyCode: 67, modifiers: 2});
  await page.key('keyUp', kLeftCtrl);
  await page.until('Module.paxmereExitCode !== undefined', 5000,
                   'the end after Ctrl-C');
  check(true, 'Ctrl-C ends the program');
  check(page.errors.length === 0, 'no errors in the page',
        page.errors.join('\n'));
} catch (error) {
  check(false, error.message);
} finally {
  await browser.close();
  server.close();
}
process.exit(failures === 0 ? 0 : 1);
