// On the air between the page and the terminal: a nats-server on
// 127.0.0.1 started by the test with its WebSocket listener, the web
// build's page in headless Chromium joining through it (?net=ws://...,
// the call sign keyed into its setup) and the real paxmere in a tmux
// terminal joining through the server's client port, both on one
// channel. What each keys, the other's screen shows under its call sign.
// Then the same through a server behind TLS, with a certificate the test
// makes: the page on wss:// (Chromium trusting that certificate's key),
// the terminal on tls:// (trusting the test's authority, --net-ca).
//   node tests/web/on_air_test.mjs SITE_DIR PAXMERE
import {execFileSync, spawn} from 'node:child_process';
import {createHash} from 'node:crypto';
import {existsSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

import {launch, serve, sleep} from './browser.mjs';
import {check, failed, failOrLate, onScreen, type} from './page_checks.mjs';

const [site, paxmere] = process.argv.slice(2).map((p) => resolve(p));
if (!site || !paxmere) {
  console.error('usage: on_air_test.mjs SITE_DIR PAXMERE');
  process.exit(2);
}
if (!existsSync(join(site, 'nats.js'))) {
  console.log('skip on the air between the page and the terminal: the site ' +
              'was built without nats.ws (no npm)');
  process.exit(0);
}
if (!execFileSync('ldd', [paxmere], {encoding: 'utf8'}).includes('libnats')) {
  console.log('skip on the air between the page and the terminal: paxmere ' +
              'was built without libnats');
  process.exit(0);
}
for (const tool of ['nats-server', 'tmux']) {
  try {
    execFileSync('sh', ['-c', `command -v ${tool}`], {stdio: 'ignore'});
  } catch {
    console.log(`skip on the air between the page and the terminal: ` +
                `${tool} is not installed`);
    process.exit(0);
  }
}

function freePort() {
  return new Promise((done) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => done(port));
    });
  });
}

// The values of a configuration at their defaults, the extended trainer
// on, then the lines of "On the air".
function configuration(server, call) {
  const lines = ['h1', 'h2', 'h3', '120', '800', '3000', '1000', '150', '800',
                 '', '1', '3000', '1000', '50', '100', '250', '200', '1000',
                 '3', '30', '10', '30', '30', '60', '30', '10', '0', '0', '1',
                 'PAXMERE', '0', '0'];
  for (let line = 33; line <= 43; ++line) lines.push('0');
  lines.push('1');
  // The course's lines at their defaults.
  lines.push('KOCH', '1', '100', '0', '5', '10', '90', '0', '1000', 'RAGCHEW');
  lines.push(server, 'PRACTICE', call, '400', '600');
  return lines.map((line) => line + '\r\n').join('');
}

const dir = mkdtempSync(join(tmpdir(), 'paxmere-on-air-'));
const openssl = (...args) => execFileSync(
    'openssl', args, {cwd: dir, stdio: ['ignore', 'pipe', 'ignore']});
// A self-signed authority and the server's certificate it signs, for
// 127.0.0.1; Chromium is told to trust the server's key by its hash.
function makeCertificate() {
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1',
              '-nodes'];
  openssl('req', '-x509', ...ec, '-days', '2', '-subj', '/CN=paxmere-test-ca',
          '-addext', 'basicConstraints=critical,CA:TRUE', '-addext',
          'keyUsage=critical,keyCertSign', '-keyout', 'ca.key', '-out',
          'ca.pem');
  openssl('req', ...ec, '-subj', '/CN=localhost', '-keyout', 'server.key',
          '-out', 'server.csr');
  writeFileSync(join(dir, 'server.ext'),
                'subjectAltName=IP:127.0.0.1,DNS:localhost\n' +
                'extendedKeyUsage=serverAuth\n');
  openssl('x509', '-req', '-days', '2', '-set_serial', '1', '-in',
          'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-extfile',
          'server.ext', '-out', 'server.pem');
  const key = openssl('x509', '-in', 'server.pem', '-pubkey', '-noout');
  const der = execFileSync('openssl', ['pkey', '-pubin', '-outform', 'der'],
                           {input: key});
  return createHash('sha256').update(der).digest('base64');
}
let spki = '';
try {
  spki = makeCertificate();
} catch {
  console.log('skip on the air behind TLS: openssl cannot make the ' +
              'certificate (is it installed?)');
}
const tls = `tls { cert_file: "${join(dir, 'server.pem')}", ` +
            `key_file: "${join(dir, 'server.key')}" }`;

const socket = `paxmere-on-air-${process.pid}`;
const tmux = (...args) =>
  execFileSync('tmux', ['-L', socket, ...args], {encoding: 'utf8'});
const terminalShows = (text) =>
  tmux('capture-pane', '-p', '-t', 'air').includes(text);
async function terminalUntil(text, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(100)) {
    if (terminalShows(text)) return true;
  }
  return false;
}
// The letters typed wait for their turn to be keyed, one after another
// at the keyer's own spacing.
const terminalType = (text) => tmux('send-keys', '-t', 'air', '-l', text);

// The page and the terminal key to each other through a server of its
// own: secure, behind TLS on both listeners, or plain.
async function exchange(browser, site, secure) {
  const how = secure ? ' over wss:// and tls://' : '';
  const clientPort = await freePort();
  const wsPort = await freePort();
  writeFileSync(join(dir, 'nats.conf'),
                `listen: 127.0.0.1:${clientPort}\n` +
                (secure ? `${tls}\n` +
                          `websocket { listen: "127.0.0.1:${wsPort}", ` +
                          `${tls} }\n`
                        : `websocket { listen: "127.0.0.1:${wsPort}", ` +
                          `no_tls: true }\n`));
  const nats = spawn('nats-server', ['-c', join(dir, 'nats.conf')],
                     {stdio: 'ignore'});
  writeFileSync(join(dir, 'TRAIN.CFG'),
                configuration(`${secure ? 'tls' : 'nats'}://127.0.0.1:` +
                              `${clientPort}`, 'K1AB'));
  const ca = secure ? ` --net-ca=${join(dir, 'ca.pem')}` : '';
  let page;
  try {
    tmux('new-session', '-d', '-s', 'air', '-x', '80', '-y', '25',
         `cd ${dir} && ${paxmere} --audio=none${ca} TRAIN`);
    page = await browser.newPage();
    await page.goto(site.url + `?extended&net=${secure ? 'wss' : 'ws'}://` +
                    `127.0.0.1:${wsPort}`);
    await page.until(onScreen('Key anything'), 20000, 'the title box');
    const pageType = async (text) => {
      for (const ch of text) await type(page, ch);
    };
    await pageType('e');
    await page.until(onScreen('0 On the air'), 10000, 'the extended main menu');
    await pageType('eeeeeeeek');
    await page.until(onScreen('1 Begin'), 10000, 'the setup of On the air');
    await pageType('4');
    await page.until(onScreen('AR to confirm'), 10000, 'the call sign editor');
    await pageType('w2pg+');
    await page.until(onScreen('W2PG'), 10000, 'the call sign set');
    await pageType('1');
    await page.until(onScreen('Connected'), 10000, 'the page on the air' + how);

    check(await terminalUntil('Key anything', 10000), 'the terminal starts');
    terminalType('e');
    check(await terminalUntil('0 On the air', 10000), 'its extended main menu');
    terminalType('eeeeeeeek');
    check(await terminalUntil('1 Begin', 10000), 'its setup of On the air');
    terminalType('1');
    check(await terminalUntil('Connected', 10000),
          'the terminal on the air' + how,
          tmux('capture-pane', '-p', '-t', 'air'));

    await pageType('cq cq');
    check(await terminalUntil('W2PG        CQ CQ', 30000),
          'the terminal reads what the page keyed, under its call sign' + how,
          tmux('capture-pane', '-p', '-t', 'air'));
    terminalType('r r');
    try {
      await page.until(onScreen('K1AB        R R'), 30000,
                       'the page reads what the terminal keyed' + how);
      check(true, 'the page reads what the terminal keyed, under its call ' +
                  'sign' + how);
    } catch (error) {
      failOrLate(error);
    }
    check(page.errors.length === 0, 'no errors in the page' + how,
          page.errors.join('\n'));
  } finally {
    // The page leaves the air before the next one joins.
    if (page) await page.goto('about:blank').catch(() => {});
    try {
      tmux('kill-server');
    } catch {}
    nats.kill('SIGKILL');
  }
}

const server = await serve(site);
const browser =
    await launch(process.env.PAXMERE_CHROMIUM || '/usr/bin/chromium',
                 spki ? [`--ignore-certificate-errors-spki-list=${spki}`] : []);
try {
  await exchange(browser, server, false);
  if (spki) await exchange(browser, server, true);
} catch (error) {
  failOrLate(error);
} finally {
  await browser.close();
  server.close();
  rmSync(dir, {recursive: true, force: true});
}
console.log(`${failed() === 0 ? 'ok' : 'FAILED'}: on the air between the ` +
            'page and the terminal');
process.exit(failed() === 0 ? 0 : 1);
