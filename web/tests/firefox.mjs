// The built page (build/web/) in the installed Firefox, driven by puppeteer-core over WebDriver
// BiDi: the page reaches the home menu and a tap (a touch, then a click on a second page) starts
// the first level, read from the game's own state dump.
//
// Headless Firefox has no WebGL here, so the test runs the browser's window on a virtual display
// (xvfb-run), where Mesa's software renderer gives WebGL 2.
// Usage: node firefox.mjs --site DIR [--firefox PATH]
// Exit codes: 0 passed, 1 failed, 77 skipped (no Firefox).
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {check, serve, sleep, state} from './site.mjs';

const argv = process.argv.slice(2);
const opt = name => { const i = argv.indexOf('--' + name); return i >= 0 ? argv[i + 1] : undefined; };
const site = path.resolve(opt('site') || 'build/web');
const firefox = opt('firefox') || '/usr/bin/firefox-esr';
const WIDTH = 540, HEIGHT = 960;

if (!fs.existsSync(firefox)) {
  console.log('SKIPPED: no Firefox at ' + firefox);
  process.exit(77);
}

async function until(page, what, test, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    if (test(await state(page))) return;
    if (Date.now() > end) throw new Error('timed out waiting until ' + what);
    await sleep(200);
  }
}

// Opens the page, waits for the home menu and taps it the given way; returns the load time.
async function tapStarts(browser, base, how) {
  const page = await browser.newPage();
  page.on('pageerror', e => console.log('page error:', e.message));
  await page.setViewport({width: WIDTH, height: HEIGHT});
  const t0 = Date.now();
  await page.goto(base + '?sound=0');
  await page.waitForFunction(() => window.mechlineState !== 'loading', {timeout: 60000});
  const started = await page.evaluate(() => [window.mechlineState, window.mechlineError || '']);
  check(started[0] === 'running', `the page starts (${started.join(': ')})`);
  await until(page, 'the home menu shows', s => s.active('Canvas/Menu_Home'));
  const loaded = Date.now() - t0;
  const gl = await page.evaluate(() => {
    const g = document.createElement('canvas').getContext('webgl2');
    return g ? g.getParameter(g.RENDERER) : 'none';
  });
  check(true, `the home menu shows after ${loaded} ms (WebGL 2 renderer: ${gl})`);
  await sleep(300);
  if (how === 'touch') await page.touchscreen.tap(WIDTH / 2, HEIGHT * 0.45);
  else await page.mouse.click(WIDTH / 2, HEIGHT * 0.45);
  await until(page, 'the level has started', s => s.field('GameManager', 'GameManager', 'isGameStarted') === true);
  await until(page, 'the home menu is gone', s => !s.active('Canvas/Menu_Home'), 5000);
  check(true, `a ${how} on the home menu starts the first level`);
  await page.close();
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
let browser;
try {
  browser = await puppeteer.launch({
    product: 'firefox', protocol: 'webDriverBiDi', executablePath: firefox, headless: false,
    args: [`--width=${WIDTH}`, `--height=${HEIGHT}`],
    extraPrefsFirefox: {'webgl.force-enabled': true, 'media.autoplay.default': 5},
  });
  console.log('browser:', await browser.version());
  await tapStarts(browser, base, 'touch');
  await tapStarts(browser, base, 'click');
  console.log('passed: firefox');
} catch (e) {
  console.error('FAILED: firefox:', e.message);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  server.close();
}
