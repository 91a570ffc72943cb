// The trainer in a real browser: loads the web build's page in headless
// Chromium, keys it with real key-down and key-up events (the dot lever and
// typed letters), and checks the grid the page shows against the screens
// of the simulated machine for the same keys (page_menus.pxs run by
// paxmere-sim) and the sidetone against its tones, the end through "Back
// to DOS", the configuration kept in
// the browser's storage across a reload, the break key, the extended
// switch that ?extended, ?classic and the "Extended" box set, a round of
// the course, and the
// files kept inside the working directory: a ?cfg= and uploads whose
// names would reach beyond it refused with their reasons.
//   node tests/web/page_test.mjs SITE_DIR PAXMERE_SIM
import {launch, serve, sleep} from './browser.mjs';
import {check, checkMarkLength, differences, endPageTest, failOrLate, isTone,
        kLeftCtrl, onScreen, pressBreak, recordingLate, settledScreen,
        simulate, siteAndSimulator, skip, soundMarks,
        type} from './page_checks.mjs';

const [site, sim] = siteAndSimulator('page_test.mjs');

// The simulated machine's screens and files for page_menus.pxs, run with
// the trainer's options.
function simulatedRun(options = []) {
  // The tones up to the main menu, a screen, the E's tones, a screen, the
  // configuration.
  const lines = simulate(sim, 'page_menus.pxs', options);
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
    const late = rate ? recordingLate(recording) : '';
    if (late) {
      skip('the page plays the sidetone, one tone', late);
    } else {
      check(false, 'the page plays the sidetone, one tone',
            `rate ${rate}, ${marks.length} tones`);
    }
    return;
  }
  const {first, last} = marks[0];
  checkMarkLength(recording, marks[0], offTick - onTick, 'the dot');
  // The pitch and the rise are the samples' own: only samples lost in
  // the tone upset them.
  const lost = recordingLate({...recording, stalls: 0}, first, last);
  if (lost) {
    skip('the dot\'s pitch and rise', lost);
    return;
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

// The dot lever, held for less than a dot and its space (100 ms at the
// trainer's 120 characters a minute), then let go, keys one dot, an E,
// which leaves the title box. Held longer by a machine that came late, it
// keys more.
// Backspace: the error signal, which erases in the value editor.
async function eraseKey(page) {
  const backspace = {key: 'Backspace', code: 'Backspace', keyCode: 8};
  await page.key('rawKeyDown', backspace);
  await page.key('keyUp', backspace);
}

async function keyDot(page) {
  const pressed = performance.now();
  await page.key('rawKeyDown', {...kLeftCtrl, modifiers: 2});
  await sleep(60);
  await page.key('keyUp', kLeftCtrl);
  const held = performance.now() - pressed;
  page.lateGesture =
      held >= 100 ? `the dot lever was held ${held.toFixed(0)} ms` : '';
}

// Whether the "Extended" box is ticked, once the program has reported the
// switch.
const kExtendedBox = 'document.getElementById("extended")';
async function extendedTicked(page) {
  const shown = await page.until(
      `!${kExtendedBox}.disabled && {ticked: ${kExtendedBox}.checked}`, 5000,
      'the extended switch shown');
  return shown.ticked;
}

const configText =
    'new TextDecoder().decode(FS.readFile("/paxmere/TRAIN.CFG"))';
const sameConfig = (text, want) =>
  text.replace(/\r\n/g, '\n').trimEnd() === want;

// The regular files of the page's file system that are neither in the
// working directory nor what Emscripten and the first visit put there
// (the devices, the sample files).
const kFilesOutside = `(function walk(dir, found) {
  for (const name of FS.readdir(dir)) {
    if (name === '.' || name === '..') continue;
    const path = (dir === '/' ? '' : dir) + '/' + name;
    if (['/paxmere', '/samples', '/dev', '/proc'].includes(path)) continue;
    if (FS.isDir(FS.lstat(path).mode)) {
      walk(path, found);
    } else {
      found.push(path);
    }
  }
  return found;
})('/', [])`;

// Chooses files of those names, each holding text, in the upload control.
function uploadFiles(names, text) {
  return `(() => {
    const chosen = new DataTransfer();
    for (const name of ${JSON.stringify(names)}) {
      chosen.items.add(new File([${JSON.stringify(text)}], name));
    }
    const input = document.getElementById('upload');
    input.files = chosen.files;
    input.dispatchEvent(new Event('change'));
  })()`;
}
const kUploaded =
    'Array.from(document.getElementById("uploaded").children, ' +
    '(line) => line.textContent)';

const expected = simulatedRun();
const expectedExtended = simulatedRun(['--extended']);
const server = await serve(site);
const browser = await launch(process.env.PAXMERE_CHROMIUM || '/usr/bin/chromium');
try {
  const page = await browser.newPage();
  await page.goto(server.url);
  await page.until(onScreen('Key anything'), 20000, 'the title box');
  check(true, 'the title box shows');
  check(!(await extendedTicked(page)),
        'with neither ?extended nor ?classic on a first visit the trainer ' +
            'is the classic one, its box clear');

  await keyDot(page);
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
  const config = await page.eval(configText);
  check(sameConfig(config, expected.config),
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
  await keyDot(bare);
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

  // ?extended turns the switch on for the run over the classic
  // configuration saved above: the box ticked, keying practice's menu
  // with the extended items, as on the simulated machine run with
  // --extended, and the switch saved as line 44 through "Back to DOS".
  const extended = await browser.newPage();
  await extended.goto(server.url + '?extended');
  await extended.until(onScreen('Key anything'), 20000, 'the title box');
  check(await extendedTicked(extended), '?extended ticks the box');
  await keyDot(extended);
  await extended.until(onScreen('Main menu'), 5000, 'the main menu');
  await type(extended, 'e');
  await type(extended, 'k');
  await extended.until(onScreen('9 Keyer mode'), 5000,
                       'the extended keying practice');
  rows = await settledScreen(extended);
  check(differences(expectedExtended.screens[1], rows) === '',
        'the extended keying practice menu, as on the simulated machine',
        differences(expectedExtended.screens[1], rows));
  await type(extended, 'i');
  await extended.until(onScreen('Main menu'), 5000, 'the main menu again');
  await type(extended, '7');
  await extended.until('Module.paxmereExitCode === 0', 5000,
                       'the end through "Back to DOS"');
  const extendedConfig = await extended.eval(configText);
  check(sameConfig(extendedConfig, expectedExtended.config),
        'the configuration saved has the switch on, as the simulated ' +
            'machine\'s', `want:\n${expectedExtended.config}\n` +
            `got:\n${extendedConfig}`);

  // The course in the browser, the same code and the orders in its
  // storage: one round of one group of one sign (the group editors set
  // through the error signal, Backspace), answered wrongly: the group and
  // the answer with the miss marked, the score and the verdict.
  const course = await browser.newPage();
  await course.goto(server.url + '?extended&cfg=COURSE');
  await course.until(onScreen('Key anything'), 20000, 'the title box');
  await keyDot(course);
  await course.until(onScreen('9 Course'), 5000, 'the extended main menu');
  await type(course, '9');
  await course.until(onScreen('3 Order of characters     KOCH'), 5000,
                     'the course\'s setup menu with the shipped order');
  for (const [item, erasures] of [['8', 2], ['7', 1]]) {
    await type(course, item);
    await sleep(500);
    for (let i = 0; i < erasures; ++i) await eraseKey(course);
    await type(course, '1');
    await type(course, 'k');
    await sleep(500);
  }
  await course.until(onScreen('8 Groups a round             1'), 5000,
                     'one group a round');
  await type(course, '1');
  await course.until(onScreen('Lesson 1: K M'), 5000, 'the round');
  // Once the sign has been played: what is keyed meanwhile is dropped.
  await sleep(2500);
  await type(course, 'e');
  await course.until(onScreen('Lesson not passed'), 10000, 'the verdict');
  rows = await settledScreen(course);
  check(/║ [KM]  E /.test(rows[4]) && rows[5].startsWith('░░║ ^ ') &&
            rows[6].includes('Score: 0 %'),
        'the round judged in the page as on the simulated machine',
        rows.slice(2, 7).join('\n'));
  check(course.errors.length === 0, 'no errors in the course\'s page',
        course.errors.join('\n'));

  // With neither parameter the box shows what the configuration holds;
  // changing it starts the page anew with ?classic or ?extended in place
  // of the earlier one, the other parameters kept.
  await extended.goto(server.url + '?cfg=TRAIN');
  await extended.until(onScreen('Key anything'), 20000, 'the title box');
  check(await extendedTicked(extended),
        'without a parameter the box shows the saved switch, on');
  for (const [ticked, search] of [[false, '?cfg=TRAIN&classic'],
                                  [true, '?cfg=TRAIN&extended']]) {
    await extended.leaveBy(`${kExtendedBox}.click()`);
    await extended.until(onScreen('Key anything'), 20000, 'the title box');
    const address = await extended.eval('location.search');
    const shown = await extendedTicked(extended);
    check(address === search && shown === ticked,
          `${ticked ? 'ticking' : 'clearing'} the box starts the trainer ` +
              `anew at ${search}, ${ticked ? 'extended' : 'classic'}`,
          `at ${address}, the box ${shown ? 'ticked' : 'clear'}`);
  }
  check(extended.errors.length === 0, 'no errors in the extended page',
        extended.errors.join('\n'));

  // ?cfg= names a settings file of the working directory, as the trainer
  // takes the names it is handed: one that climbs out of it ends the
  // program at start-up with the reason on the page, as a bad ?lines
  // does, before anything is read or written.
  const climbing = await browser.newPage();
  await climbing.goto(server.url + '?cfg=../X');
  const refusedCode = await climbing.until(
      'Module.paxmereExitCode !== undefined && ' +
          '{code: Module.paxmereExitCode}',
      20000, 'the end at start-up');
  const said = await climbing.eval(
      'document.getElementById("errors").textContent');
  check(refusedCode.code === 2 &&
            said.includes('not \'../X\': the name holds a "/"'),
        '?cfg=../X ends the program with status 2 and says why',
        `status ${refusedCode.code}: ${said}`);
  const outsideCfg = await climbing.eval(kFilesOutside);
  check(outsideCfg.length === 0, 'nothing is written outside /paxmere',
        outsideCfg.join('\n'));
  check(climbing.errors.length === 0, 'no errors in that page',
        climbing.errors.join('\n'));

  // An upload is stored only under a name of the working directory; the
  // page says what became of each file beside the control, and throws
  // nothing.
  const uploads = await browser.newPage();
  await uploads.goto(server.url);
  await uploads.until('!document.getElementById("upload").disabled', 20000,
                      'the upload control');
  const uploadCases = [
    ['../../escape.txt',
     '"../../escape.txt" is not uploaded: the name holds a "/".'],
    ['dir/nested.txt',
     '"dir/nested.txt" is not uploaded: the name holds a "/".'],
    ['..', '".." is not uploaded: the name is "." or "..".'],
    ['', '"" is not uploaded: the name is empty.'],
    ['good.txt', 'Uploaded GOOD.TXT.'],
  ];
  await uploads.eval(uploadFiles(uploadCases.map(([name]) => name),
                                 'CQ CQ\r\n'));
  const notes = await uploads.until(
      `${kUploaded}.length === ${uploadCases.length} && ${kUploaded}`, 5000,
      'a line for each file uploaded');
  for (const [name, note] of uploadCases) {
    check(notes.includes(note), `an upload named "${name}": ${note}`,
          notes.join('\n'));
  }
  const outsideUploads = await uploads.eval(kFilesOutside);
  check(outsideUploads.length === 0,
        'no upload lands outside /paxmere', outsideUploads.join('\n'));
  check(uploads.errors.length === 0, 'no upload throws',
        uploads.errors.join('\n'));
  await uploads.goto(server.url);
  await uploads.until(onScreen('Key anything'), 20000, 'the title box');
  check(await uploads.eval(
            'FS.analyzePath("/paxmere/GOOD.TXT").exists && new TextDecoder()' +
            '.decode(FS.readFile("/paxmere/GOOD.TXT")) === "CQ CQ\\r\\n"'),
        'the good upload is kept in the browser\'s storage');
} catch (error) {
  failOrLate(error);
}
await endPageTest(browser, server);
