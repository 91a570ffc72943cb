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
// came too late to be heard (a stall of the page longer than the sound's
// latency, on a busy machine): then it is held to a few ticks, and the
// note says so.
export function checkMarkLength(recording, mark, ticks, what) {
  checkLength(recording, mark, markSamples(mark, recording.rate), ticks, what);
}
export function checkSpaceLength(recording, mark, next, ticks, what) {
  checkLength(recording, {first: mark.last, last: next.first},
              spaceSamples(mark, next, recording.rate), ticks, what);
}

function checkLength({rate, at, late}, span, got, ticks, what) {
  const want = ticks * 3414e-6 * rate;
  const near = late.filter(([from, to]) =>
    from <= at + span.last + 1 && to >= at + span.first - 1);
  const detail = `${got} samples, want ${want.toFixed(1)}`;
  if (near.length === 0) {
    check(Math.abs(got - want) < 1,
          `${what} lasts its ${ticks} ticks, to the sample`, detail);
  } else {
    console.log(`note: the page stalled in ${what} ` +
                `(${JSON.stringify(near)}), which is held to ticks`);
    check(Math.abs(got - want) < 2.5 * 3414e-6 * rate,
          `${what} lasts its ${ticks} ticks`, detail);
  }
}
