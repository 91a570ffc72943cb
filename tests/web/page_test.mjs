// The trainer in a real browser: loads the web build's page in headless
// Chromium, keys it with real key-down and key-up events (the dot lever and
// typed letters), and checks the grid the page shows against the screens
// of the simulated machine for the same keys (page_menus.pxs run by
// paxmere-sim) and the sidetone against its tones, the end through "Back
// to DOS", the configuration kept in
// the browser's storage across a reload, and the break key.
//   node tests/web/page_test.mjs SITE_DIR PAXMERE_SIM
import {launch, serve, sleep} from './browser.mjs';
import {check, checkMarkLength, differences, failed, isTone, kLeftCtrl,
        onScreen, pressBreak, settledScreen, simulate, siteAndSimulator,
        soundMarks, type} from './page_checks.mjs';

const [site, sim] = siteAndSimulator('page_test.mjs');

// The simulated machine's screens and files for page_menus.pxs.
function simulatedRun() {
  // The tones up to the main menu, a screen, the E's tones, a screen, the
  // configuration.
  const lines = simulate(sim, 'page_menus.pxs');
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
}

// The sidetone of the typed E: one tone at the simulated machine's pitch,
// as long as its ticks, rising over 5 ms.
function checkSound(recording) {
  const {rate, samples} = recording;
  const [[onTick, hz], [offTick, off]] = expected.tones;
  if (expected.tones.length !== 2 || off !== 'off') {
    check(false, 'the simulated E is one tone', JSON.stringify(expected.tones));
    return;
  }
  const marks = soundMarks(recording);
  if (!rate || marks.length !== 1) {
    check(false, 'the page plays the sidetone, one tone',
          `rate ${rate}, ${marks.length} tones`);
    return;
  }
  const {first, last} = marks[0];
  checkMarkLength(recording, marks[0], offTick - onTick, 'the dot');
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
  await pressBreak(page);
  check(true, 'Ctrl-C ends the program');
  check(page.errors.length === 0, 'no errors in the page',
        page.errors.join('\n'));

  // Where the browser gives no AudioWorklet (a page served from no secure
  // context), the page says so and runs silent on the page's clock.
  const bare = await browser.newPage();
  await bare.addScriptBeforeLoad(`Object.defineProperty(
      BaseAudioContext.prototype, 'audioWorklet', {get: () => undefined});`);
  await bare.goto(server.url);
  await bare.until(onScreen('Key anything'), 20000, 'the title box');
  await bare.key('rawKeyDown', {...kLeftCtrl, modifiers: 2});
  await sleep(60);
  await bare.key('keyUp', kLeftCtrl);
  await bare.until(onScreen('Main menu'), 5000, 'the main menu');
  const sound = await bare.eval('document.getElementById("sound").textContent');
  check(sound.includes('no AudioWorklet'),
        'without AudioWorklet the page says the sound is off', sound);
  const lit = await bare.eval('Module.paxmereAttribute(7, 6)');
  await type(bare, 'e');
  await bare.until(`Module.paxmereAttribute(7, 7) === ${lit}`, 5000,
                   'the highlight on item 2 without sound');
  check(bare.errors.length === 0, 'no errors in that page',
        bare.errors.join('\n'));
} catch (error) {
  check(false, error.message);
} finally {
  await browser.close();
  server.close();
}
process.exit(failed() === 0 ? 0 : 1);
