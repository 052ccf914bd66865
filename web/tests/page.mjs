// Drives the built page (build/web/) in the installed headless Chromium through the DevTools
// protocol, as a phone would: real touch events, a reload, the game's own state dump.
//
// Usage: node page.mjs SCENARIO --site DIR [--chromium PATH] [--native PROGRAM]
//   home       the page reaches the home menu (prints the load time)
//   tap        a tap on the home menu starts the first level
//   drag       a touch drag on the floating joystick moves the player
//   reload     a level won with F6 is still won after a reload (IndexedDB)
//   picture    the canvas is not blank and matches the native window's picture of the same
//              simulated moment (needs --native; without it the scenario is skipped)
//   hide       leaving the tab pauses the level; F12 downloads a screenshot
//   messages   file://, a missing .wasm, a missing WebGL 2 and refused storage give a message
// Exit codes: 0 passed, 1 failed, 77 skipped.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {brightnessSpread, comparePictures, decodePng} from './png.mjs';
import {check, serve, sleep, state} from './site.mjs';

const argv = process.argv.slice(2);
const scenario = argv[0];
const opt = name => { const i = argv.indexOf('--' + name); return i > 0 ? argv[i + 1] : undefined; };
const site = path.resolve(opt('site') || 'build/web');
const chromium = opt('chromium') || '/usr/bin/chromium';
const native = opt('native');
const WIDTH = 540, HEIGHT = 960;

async function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: chromium, headless: 'new',
    // Muted, but with the browser's usual rule that sound waits for a gesture.
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
           '--autoplay-policy=user-gesture-required', `--window-size=${WIDTH},${HEIGHT}`, ...extraArgs],
  });
}

// A phone-sized page; `args` (optional) replaces the options the address would give.
async function openPage(browser, url, args) {
  const page = await browser.newPage();
  await page.setViewport({width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
  page.on('pageerror', e => console.log('page error:', e.message));
  page.on('console', m => { if (m.type() === 'error') console.log('console:', m.text()); });
  if (args) await page.evaluateOnNewDocument(a => { window.mechlineArgs = a; }, args);
  await page.goto(url);
  return page;
}

async function waitRunning(page, timeout = 30000) {
  await page.waitForFunction(() => window.mechlineState !== 'loading', {timeout});
  const state = await page.evaluate(() => window.mechlineState);
  if (state !== 'running' && state !== 'ended')
    throw new Error('the page did not start: ' + (await page.evaluate(() => window.mechlineError)));
}

async function until(page, what, test, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const s = await state(page);
    if (test(s)) return s;
    if (Date.now() > end) throw new Error('timed out waiting until ' + what);
    await sleep(200);
  }
}

// Raw touch events (one DevTools session per page, which keeps the fingers down between calls).
const sessions = new WeakMap();
async function touch(page, type, points) {
  if (!sessions.has(page)) sessions.set(page, await page.target().createCDPSession());
  await sessions.get(page).send('Input.dispatchTouchEvent',
                                {type, touchPoints: points.map((p, i) => ({x: p[0], y: p[1], id: i}))});
}

async function startLevel(page) {
  await until(page, 'the home menu shows', s => s.active('Canvas/Menu_Home'));
  await sleep(300);
  await page.touchscreen.tap(WIDTH / 2, HEIGHT * 0.45);
  return until(page, 'the level has started', s => s.field('GameManager', 'GameManager', 'isGameStarted') === true);
}

const scenarios = {
  async home(base) {
    const browser = await launch();
    try {
      const t0 = Date.now();
      const page = await openPage(browser, base + '?sound=0');
      await waitRunning(page);
      await until(page, 'the home menu shows', s => s.active('Canvas/Menu_Home'));
      console.log(`figure: page load to the home menu ${Date.now() - t0} ms`);
      const s = await state(page);
      check(!s.field('GameManager', 'GameManager', 'isGameStarted'), 'the game waits on the home menu');
      const size = await page.evaluate(() => [canvas.width, canvas.height]);
      check(size[0] === WIDTH && size[1] === HEIGHT, `the canvas fills the page (${size})`);
      // Turning the phone: the canvas follows.
      await page.setViewport({width: HEIGHT, height: WIDTH, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
      await page.waitForFunction(w => canvas.width === w, {timeout: 5000}, HEIGHT);
      check(true, 'the canvas follows an orientation change');
      // A dense phone screen: pixels follow the device pixel ratio up to the cap of 2.
      await page.setViewport({width: 360, height: 640, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true});
      await page.waitForFunction(() => canvas.width === 540 && canvas.height === 960, {timeout: 5000});
      check(true, 'a device pixel ratio of 1.5 gives 1.5 pixels per page pixel');
      await page.setViewport({width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
      await page.waitForFunction(() => canvas.width === 720 && canvas.height === 1280, {timeout: 5000});
      check(true, 'a device pixel ratio of 3 is capped at 2');
      const scrolled = await page.evaluate(() => { window.scrollTo(0, 500); return window.scrollY; });
      check(scrolled === 0, 'the page does not scroll');
    } finally {
      await browser.close();
    }
  },

  async tap(base) {
    const browser = await launch();
    try {
      const page = await openPage(browser, base);
      await waitRunning(page);
      // Headless Chromium lets sound start without a gesture; a phone's browser holds it back
      // (a suspended audio context) until one. Hold it back here too: the first tap must resume it.
      await page.evaluate(() => Module.SDL2.audioContext.suspend());
      await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', {timeout: 5000});
      const s = await startLevel(page);
      check(!s.active('Canvas/Menu_Home'), 'a tap on the home menu starts the first level');
      await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', {timeout: 5000});
      check(true, 'the sound starts with the first tap');
    } finally {
      await browser.close();
    }
  },

  async drag(base) {
    const browser = await launch();
    try {
      const page = await openPage(browser, base + '?sound=0');
      await waitRunning(page);
      await startLevel(page);
      await sleep(500);
      const before = (await state(page)).byPath.get('Player').position;
      // One finger steers: down, up the screen, held; a second finger elsewhere changes nothing.
      const x = WIDTH / 2, y = HEIGHT * 0.7;
      await touch(page, 'touchStart', [[x, y]]);
      for (let i = 1; i <= 8; ++i) {
        await touch(page, 'touchMove', [[x, y - i * 12]]);
        await sleep(30);
      }
      await touch(page, 'touchStart', [[x, y - 96], [WIDTH * 0.2, HEIGHT * 0.3]]);
      await touch(page, 'touchMove', [[x, y - 96], [WIDTH * 0.25, HEIGHT * 0.35]]);
      await touch(page, 'touchEnd', [[x, y - 96]]);
      await sleep(1200);
      const during = (await state(page)).byPath.get('Player').position;
      await touch(page, 'touchEnd', []);
      const moved = Math.hypot(during[0] - before[0], during[2] - before[2]);
      check(moved > 1, `a touch drag moves the player (${moved.toFixed(2)} m, from ${before} to ${during})`);
      check(during[2] > before[2], 'dragging up the screen moves the player forward (+z)');
    } finally {
      await browser.close();
    }
  },

  async reload(base) {
    const browser = await launch();
    try {
      const page = await openPage(browser, base + '?sound=0');
      await waitRunning(page);
      const first = await state(page);
      const level = first.field('LevelManager', 'LevelManager', 'levelData');
      await startLevel(page);
      await page.keyboard.press('F6');  // the debug key that wins the level
      const won = await until(page, 'the level is won',
                              s => s.active('Canvas/Menu_Success') || s.field('LevelManager', 'LevelManager', 'levelData') !== level);
      await sleep(500);
      // Whatever the menu shows, a player who leaves the tab keeps what was saved.
      await page.evaluate(() => Module.mechlineSyncOut());
      await sleep(800);
      await page.reload();
      await waitRunning(page);
      const after = await until(page, 'the home menu shows again', s => s.active('Canvas/Menu_Home'));
      const next = after.field('LevelManager', 'LevelManager', 'levelData');
      check(next !== level, `a reload continues from the stored level (${level} -> ${next})`);
      const notice = await page.evaluate(() => document.getElementById('notice').textContent);
      check(notice === '', 'the storage works here, so no notice shows');
      void won;
    } finally {
      await browser.close();
    }
  },

  async picture(base) {
    if (!native || !fs.existsSync(native)) {
      console.log('SKIPPED: no native program to compare with (build it with make build)');
      process.exit(77);
    }
    const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'mechline-picture-'));
    const at = '2', frameTime = '0.02';
    const common = ['--seed', '1', '--frame-time', frameTime, '--at', at, '--no-sound'];
    const nativeShot = path.join(tmp, 'native.png');
    execFileSync('xvfb-run', ['-a', '-s', `-screen 0 1280x1024x24`, native, '--data-dir', path.join(tmp, 'data'),
                              '--screenshot', nativeShot, ...common], {stdio: 'inherit', timeout: 120000});
    const browser = await launch();
    try {
      const page = await openPage(browser, base, ['--screenshot', '/tmp/web.png', ...common]);
      await waitRunning(page);
      await page.waitForFunction(() => window.mechlineState === 'ended', {timeout: 60000});
      const bytes = await page.evaluate(() => Array.from(Module.FS.readFile('/tmp/web.png')));
      const web = decodePng(Buffer.from(bytes));
      const desk = decodePng(fs.readFileSync(nativeShot));
      fs.writeFileSync(path.join(tmp, 'web.png'), Buffer.from(bytes));
      const spread = brightnessSpread(web);
      check(spread > 10, `the canvas is not blank (brightness spread ${spread.toFixed(1)})`);
      const d = comparePictures(web, desk);
      console.log(`figure: web vs native at ${at} s: mean difference ${d.meanDifference.toFixed(2)} / 255, ` +
                  `${(100 * d.farShare).toFixed(2)} % of pixels differ by more than 64 (pictures in ${tmp})`);
      check(d.meanDifference < 4 && d.farShare < 0.02,
            'the page\'s picture matches the native window\'s (mean difference under 4/255, under 2 % of pixels far off)');
    } finally {
      await browser.close();
    }
  },

  async hide(base) {
    const browser = await launch();
    try {
      const page = await openPage(browser, base + '?sound=0');
      await waitRunning(page);
      await startLevel(page);
      check(!(await state(page)).active('Canvas/Pnl_Pause'), 'the level plays, not paused');
      // The tab goes to the background: the page says it is hidden.
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
        Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await until(page, 'the level pauses', s => s.active('Canvas/Pnl_Pause'), 5000);
      check(true, 'leaving the tab pauses the level (the focus-loss pause)');

      const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'mechline-downloads-'));
      const cdp = await page.target().createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
      await page.keyboard.press('F12');
      const end = Date.now() + 10000;
      let files = [];
      while (Date.now() < end && !(files = fs.readdirSync(downloads).filter(f => f.endsWith('.png'))).length)
        await sleep(200);
      check(files.length === 1 && /^mechline-.*\.png$/.test(files[0]), `F12 downloads a screenshot (${files})`);
      const shot = decodePng(fs.readFileSync(path.join(downloads, files[0])));
      check(shot.width === WIDTH && shot.height === HEIGHT && brightnessSpread(shot) > 10,
            'the downloaded screenshot is the game\'s picture');
    } finally {
      await browser.close();
    }
  },

  async messages(base) {
    const browser = await launch();
    try {
      const fromFile = await openPage(browser, 'file://' + path.join(site, 'index.html'));
      await fromFile.waitForFunction(() => window.mechlineState === 'failed', {timeout: 10000});
      const text1 = await fromFile.evaluate(() => document.getElementById('status').textContent);
      check(/file:\/\//.test(text1), 'a page opened from file:// says why it cannot start');

      const page = await browser.newPage();
      await page.setRequestInterception(true);
      page.on('request', r => (r.url().endsWith('.wasm') ? r.respond({status: 404, body: ''}) : r.continue()));
      await page.goto(base);
      await page.waitForFunction(() => window.mechlineState === 'failed', {timeout: 20000});
      const text2 = await page.evaluate(() => document.getElementById('status').textContent);
      check(/could not/.test(text2), `a failed .wasm download gives a message (${text2})`);

      // Private browsing: no IndexedDB. The game says so once and plays on.
      const priv = await browser.newPage();
      await priv.setViewport({width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
      await priv.evaluateOnNewDocument(() => {
        Object.defineProperty(window, 'indexedDB', {configurable: true, get: () => undefined});
      });
      await priv.goto(base + '?sound=0');
      await waitRunning(priv);
      await until(priv, 'the home menu shows', s => s.active('Canvas/Menu_Home'));
      const notice = await priv.evaluate(() => document.getElementById('notice').textContent);
      check(/does not keep the game's progress/.test(notice), `refused storage is said once (${notice})`);
    } finally {
      await browser.close();
    }
    const noGl = await launch(['--disable-webgl', '--disable-3d-apis']);
    try {
      const page = await openPage(noGl, base);
      await page.waitForFunction(() => window.mechlineState === 'failed', {timeout: 10000});
      const text = await page.evaluate(() => document.getElementById('status').textContent);
      check(/WebGL 2/.test(text), 'a browser without WebGL 2 gets a message');
    } finally {
      await noGl.close();
    }
  },
};

if (!scenarios[scenario]) {
  console.error('usage: node page.mjs ' + Object.keys(scenarios).join('|') + ' --site DIR');
  process.exit(2);
}
const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
try {
  await scenarios[scenario](base);
  console.log('passed:', scenario);
} catch (e) {
  console.error('FAILED:', scenario + ':', e.message);
  process.exitCode = 1;
} finally {
  server.close();
}
