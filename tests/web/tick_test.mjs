// The keyer's tick on the page's audio thread, in headless Chromium: the
// page hands the ticks over to its AudioWorklet once the sound runs; lever
// contacts posted to the worklet stamped with set samples of the audio
// context each start their mark at the first tick boundary at or after
// the stamp, to the sample, and last their ticks; the menus follow what
// the worklet keyed; what the foreground asks of the keyer (the
// connection inverted) takes effect on both sides; and a worklet that
// stalls hands the ticks back to the page's clock, which the page says,
// the keyer keying on.
//   node tests/web/tick_test.mjs SITE_DIR PAXMERE_SIM
import {launch, serve, sleep} from './browser.mjs';
import {check, checkMarkLength, endPageTest, failOrLate, kLeftCtrl, onScreen,
        siteAndSimulator, skip, soundMarks, type} from './page_checks.mjs';

const [site] = siteAndSimulator('tick_test.mjs');

// The lever events as the page posts them (web_keyboard.h): the left
// Ctrl lever, the dot.
const kDotDown = (1 << 24) | 0;
const kDotUp = (2 << 24) | 0;
// A dot at the trainer's 120 characters a minute: 14 ticks.
const kDotTicks = 14;
const kTickSeconds = 3414e-6;

// The sample of the worklet's tick boundary n (counted from its first
// live tick), as its audio clock puts it.
const boundary = (origin, rate, n) =>
  origin.frame + Math.floor(n * kTickSeconds * rate + 1e-9);
// The first boundary at or after the sample `frame`.
function boundaryFrom(origin, rate, frame) {
  let n = Math.max(0, Math.floor((frame - origin.frame) /
                                 (kTickSeconds * rate)) - 1);
  while (boundary(origin, rate, n) < frame) ++n;
  return boundary(origin, rate, n);
}

const kSound = 'document.getElementById("sound").textContent';

// The sidetone is the worklet's own: samples of the page's voices that
// came late (the page held up) leave it whole, and only a stall, which
// hands the ticks back to the page, makes it late.
const ownSound = (recording) => ({...recording, late: []});
const kHighlight = (row) => `Module.paxmereAttribute(7, ${row})`;


const server = await serve(site);
const browser =
    await launch(process.env.PAXMERE_CHROMIUM || '/usr/bin/chromium');
try {
  const page = await browser.newPage();
  await page.goto(server.url);
  await page.until(onScreen('Key anything'), 20000, 'the title box');
  await page.key('rawKeyDown', {...kLeftCtrl, modifiers: 2});
  await sleep(40);
  await page.key('keyUp', kLeftCtrl);
  await page.until(onScreen('Main menu'), 5000, 'the main menu');
  const origin = await page.until('Module.paxmereTickOrigin', 5000,
                                  'the ticks handed to the audio thread');
  check((await page.eval(kSound)).includes('the keyer on the audio thread'),
        'the page says the keyer ticks on the audio thread',
        await page.eval(kSound));
  const rate = await page.eval('Module.paxmereSampleRate');

  // Contacts at set samples, at every phase of the tick: each press held
  // for less than a dot, the next one after the letter and word gaps; the
  // first a second ahead, so that every one is there before its tick.
  const now = await page.eval('Module.paxmereAudioNow()');
  const start = now + rate;
  const presses = [];
  for (let i = 0; i < 8; ++i) {
    const down = start + Math.round((0.4 * i + 0.0003 * i * i) * rate) + i * 37;
    presses.push(down);
  }
  await page.eval(`Module.paxmereRecord(${0.4 * presses.length + 2})`);
  await page.eval(`(() => {
    for (const down of ${JSON.stringify(presses)}) {
      Module.paxmerePostAt(${kDotDown}, down);
      Module.paxmerePostAt(${kDotUp}, down + ${Math.round(0.02 * rate)});
    }
  })()`);
  await sleep((0.4 * presses.length + 2.3) * 1000);
  const recording = ownSound(await page.eval('Module.paxmereRecorded()'));
  const marks = soundMarks(recording);
  if (recording.stalls > 0) {
    skip('each mark starts at the first tick boundary after its contact',
         `the audio clock stalled ${recording.stalls} times`);
  } else {
    check(marks.length === presses.length,
          `${presses.length} contacts sound ${presses.length} marks`,
          `${marks.length} marks`);
    const wrong = [];
    presses.forEach((down, i) => {
      const mark = marks[i];
      if (!mark) return;
      // A tone's first sample is a zero crossing; the first one heard is
      // the one after it.
      const first = recording.at + mark.first - 1;
      const want = boundaryFrom(origin, rate, down);
      if (first !== want) {
        wrong.push(`contact at ${down}: mark at ${first}, want ${want}`);
      }
    });
    check(wrong.length === 0 && marks.length > 0,
          'each mark starts at the first tick boundary at or after its ' +
              'contact, to the sample', wrong.join('\n'));
    if (marks.length > 0) {
      checkMarkLength(recording, marks[0], kDotTicks, 'a posted dot');
    }
  }
  check(page.errors.length === 0,
        'no errors: the page\'s ticks and the worklet\'s agree',
        page.errors.join('\n'));

  // What the foreground asks of the keyer reaches the worklet: the
  // connection turned round in keying practice's menu, the dot lever
  // keys a dash there.
  await type(page, '2');
  await page.until(onScreen('Key SK to exit'), 5000, 'keying practice');
  await type(page, '6');
  await page.until(onScreen('Inverted'), 5000, 'the connection inverted');
  await sleep(300);
  const later = await page.eval('Module.paxmereAudioNow()') + rate;
  await page.eval('Module.paxmereRecord(2.2)');
  await page.eval(`Module.paxmerePostAt(${kDotDown}, ${later});
                   Module.paxmerePostAt(${kDotUp},
                                        ${later + Math.round(0.02 * rate)});`);
  await sleep(2500);
  const inverted = ownSound(await page.eval('Module.paxmereRecorded()'));
  const dash = soundMarks(inverted);
  if (inverted.stalls > 0) {
    skip('the inverted connection keys a dash',
         `the audio clock stalled ${inverted.stalls} times`);
  } else if (dash.length !== 1) {
    check(false, 'the dot lever of the inverted connection keys one mark',
          `${dash.length} marks`);
  } else {
    checkMarkLength(inverted, dash[0], 3 * kDotTicks,
                    'the dot lever of the inverted connection: a dash that');
    check(inverted.at + dash[0].first - 1 ===
              boundaryFrom(origin, rate, later),
          'it starts at the first tick boundary at or after its contact');
  }
  await type(page, '6');
  await page.until(onScreen('Normal'), 5000, 'the connection normal again');
  await type(page, 'i');
  await page.until(onScreen('Main menu'), 5000, 'the main menu again');
  check(page.errors.length === 0,
        'no errors: the requests taken at the same tick on both sides',
        page.errors.join('\n'));

  // A worklet that stalls: the page takes the ticks back and says so;
  // the menus still follow the keys.
  await page.eval('Module.paxmereStallWorklet()');
  const said = await page.until(
      `${kSound}.includes("the keyer on the page's clock") && ${kSound}`, 5000,
      'the page taking the ticks back');
  check(said.includes('stalled'), 'a stalled worklet: the page says the ' +
        'keyer runs on its clock, and why', said);
  const kItems = `(() => {
    const attributes = [];
    for (let row = 6; row <= 13; ++row) attributes.push(${kHighlight('row')});
    return JSON.stringify(attributes);
  })()`;
  // Keying practice left the highlight on its item: T takes it up.
  const before = await page.eval(kItems);
  await type(page, 't');
  await page.until(`${kItems} !== ${JSON.stringify(before)}`, 5000,
                   'the highlight moved on the page\'s clock');
  check(true, 'after the stall the keyer keys on the page\'s clock: T ' +
        'moves the highlight');
  check(page.errors.length === 0, 'no errors after the stall',
        page.errors.join('\n'));
} catch (error) {
  failOrLate(error);
}
await endPageTest(browser, server);
