// What the browser tests share: the simulated machine's run of a script,
// the checks and their count, the screen read from the page, typed keys,
// and the measures of the sound the page's AudioWorklet recorded.
// page_test.mjs and paddles_test.mjs use them.
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {sleep} from './browser.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// The command line of a test: the site's directory and paxmere-sim.
export function siteAndSimulator(test) {
  const [site, sim] = process.argv.slice(2).map((p) => resolve(p));
  if (!site || !sim) {
    console.error(`usage: ${test} SITE_DIR PAXMERE_SIM`);
    process.exit(2);
  }
  return [site, sim];
}

// The standard output of paxmere-sim running tests/web/SCRIPT with the
// sample files, as its lines; options (--extended, say) go before the
// configuration's name.
export function simulate(sim, script, options = []) {
  const dir = mkdtempSync(join(tmpdir(), 'paxmere-web-sim-'));
  try {
    const data = join(here, '..', '..', 'data');
    for (const name of readdirSync(data)) {
      copyFileSync(join(data, name), join(dir, name));
    }
    return execFileSync(sim, [join(here, script), ...options, 'TRAIN'],
                        {cwd: dir, encoding: 'utf8'}).split('\n');
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
}

export const isTone = (line) => /^\d+ (\d+|off)$/.test(line);

let failures = 0;
export function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) {
    failures++;
    if (detail) console.log(detail);
  }
}
export const failed = () => failures;

// A check the machine came late for is not made: it is skipped, saying
// why.
let skips = 0;
export function skip(what, why) {
  console.log(`skip ${what}: the machine came late (${why})`);
  skips++;
}
export const skipped = () => skips;

// What a test makes of an error that ended it: a wait the machine came
// late for (see Page.until) is skipped, anything else fails.
export function failOrLate(error) {
  if (error.late) {
    skip(error.message, error.late);
  } else {
    check(false, error.message);
  }
}

// The end of every page test: the browser and the site's server go
// whatever happened, and the process ends with the verdict of its checks.
export async function endPageTest(browser, server) {
  await browser.close();
  server.close();
  if (skips > 0) console.log(`${skips} checks skipped`);
  process.exit(failures === 0 ? 0 : 1);
}

// Why the browser came late since its processes had waited sinceMs for a
// CPU (Browser.cpuWaitMs): a wait of limitMs or more meanwhile; '' if it
// did not.
export function waitedSince(browser, sinceMs, limitMs) {
  const waited = browser.cpuWaitMs() - sinceMs;
  return waited >= limitMs ?
    `the browser waited ${waited.toFixed(0)} ms for a CPU` : '';
}

// Why a recording (Module.paxmereRecorded()) came late for the samples
// from..to of it: samples that came too late to be played, or never came,
// or an audio clock that stalled meanwhile (the ticks then ran on the
// page's clock, off the sound's samples); '' where nothing did.
export function recordingLate({at, late, stalls}, from = 0, to = Infinity) {
  const near = late.filter(([first, last]) =>
    first <= at + to + 1 && last >= at + from - 1);
  const why = [];
  if (near.length > 0) why.push(`samples lost at ${JSON.stringify(near)}`);
  if (stalls > 0) why.push(`the audio clock stalled ${stalls} times`);
  return why.join(', ');
}

export function differences(want, got) {
  const lines = [];
  for (let row = 0; row < 25; ++row) {
    if (want[row] !== got[row]) {
      lines.push(`row ${row + 1}\n  want |${want[row]}|\n  got  |${got[row]}|`);
    }
  }
  return lines.join('\n');
}

export const kScreen =
    'Module.paxmereScreenRows ? Module.paxmereScreenRows() : null';
export const onScreen = (text) =>
  `(${kScreen} || []).some((row) => row.includes(${JSON.stringify(text)}))`;

// A typed character: key-down with its text, then key-up.
export async function type(page, ch) {
  const code = /[a-z]/i.test(ch) ? `Key${ch.toUpperCase()}` : `Digit${ch}`;
  const keyCode = ch.toUpperCase().charCodeAt(0);
  await page.key('keyDown', {key: ch, code, keyCode, text: ch});
  await page.key('keyUp', {key: ch, code, keyCode});
}

export const kLeftCtrl = {key: 'Control', code: 'ControlLeft', keyCode: 17};

// Ctrl-C, the break key; resolves once the program has ended.
export async function pressBreak(page) {
  const c = {key: 'c', code: 'KeyC', keyCode: 67, modifiers: 2};
  await page.key('rawKeyDown', {...kLeftCtrl, modifiers: 2});
  await page.key('keyDown', c);
  await page.key('keyUp', c);
  await page.key('keyUp', kLeftCtrl);
  await page.until('Module.paxmereExitCode !== undefined', 5000,
                   'the end after Ctrl-C');
}

// Screens that settle: the same rows twice, 200 ms apart.
export async function settledScreen(page) {
  let last = await page.eval(kScreen);
  for (;;) {
    await sleep(200);
    const now = await page.eval(kScreen);
    if (JSON.stringify(now) === JSON.stringify(last)) return now;
    last = now;
  }
}

// The tones of a recording (Module.paxmereRecorded()): for each, its
// first and last sample that is not silence, apart from the next by more
// than a millisecond of it. Samples lost because they came too late (see
// checkLength) are no silence: a tone they cut into is still one.
export function soundMarks({rate, at, late, samples}) {
  const lostBefore = new Int32Array(samples.length + 1);
  for (const [from, to] of late) {
    for (let i = Math.max(0, from - at); i < Math.min(samples.length, to - at);
         ++i) {
      lostBefore[i + 1] = 1;
    }
  }
  for (let i = 0; i < samples.length; ++i) lostBefore[i + 1] += lostBefore[i];
  const marks = [];
  const gap = Math.round(rate / 1000);
  for (let i = 0; i < samples.length; ++i) {
    if (samples[i] === 0) continue;
    const mark = marks[marks.length - 1];
    const lost = mark ? lostBefore[i] - lostBefore[mark.last + 1] : 0;
    if (mark && i - mark.last - lost <= gap) {
      mark.last = i;
    } else {
      marks.push({first: i, last: i});
    }
  }
  return marks;
}

// The samples from a tone's start to its end, measured on the sound: a
// tone's first sample is a zero crossing, so the first one heard is the
// one after it; the end's sample starts the fall of 5 ms, whose last step
// is silence again.
export function markSamples({first, last}, rate) {
  return (last - (Math.round(0.005 * rate) - 2)) - (first - 1);
}

// The samples between a tone's end and the next one's start.
export function spaceSamples(mark, next, rate) {
  return (next.first - 1) - (mark.last - (Math.round(0.005 * rate) - 2));
}

// Checks that a recorded mark, or the space between two, lasts `ticks`
// ticks. Ticks and sound share the audio clock and every tone change lands
// at its tick's sample, so it does to the sample, unless samples near it
// came too late to be heard or the audio clock stalled (the page held up
// on a busy machine): then the check is skipped, saying so.
export function checkMarkLength(recording, mark, ticks, what) {
  checkLength(recording, mark, markSamples(mark, recording.rate), ticks, what);
}
export function checkSpaceLength(recording, mark, next, ticks, what) {
  checkLength(recording, {first: mark.last, last: next.first},
              spaceSamples(mark, next, recording.rate), ticks, what);
}

function checkLength(recording, span, got, ticks, what) {
  const want = ticks * 3414e-6 * recording.rate;
  const late = recordingLate(recording, span.first, span.last);
  if (late) {
    skip(`${what} lasts its ${ticks} ticks`, late);
    return;
  }
  check(Math.abs(got - want) < 1,
        `${what} lasts its ${ticks} ticks, to the sample`,
        `${got} samples, want ${want.toFixed(1)}`);
}
