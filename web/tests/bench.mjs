// Browser figures for docs/web.md (a benchmark, not a test): the page's load time to the home
// menu, and the frame times of a Level_01 battle (or of its factory, the bot playing) at 540x960
// in headless Chromium's software WebGL (SwiftShader).
// Usage: node bench.mjs --site DIR [--chromium PATH] [--loads N] [--seconds S] [--unthrottled]
//        [--shot FILE.png] [--scene battle|factory]
// --scene battle (the default) stages a battle on Level_01 through the game's console, as
// tools/screenshots.sh does; --scene factory lets the bot play Level_01 for half a minute.
// --unthrottled lifts the display's 60 Hz (no vsync, no frame-rate limit), so that the frame
// interval is what a frame costs rather than whole refreshes; --shot keeps the battle's picture.
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {serve, sleep} from './site.mjs';

const argv = process.argv.slice(2);
const opt = (name, d) => { const i = argv.indexOf('--' + name); return i >= 0 ? argv[i + 1] : d; };
const site = path.resolve(opt('site', 'build/web'));
const chromium = opt('chromium', '/usr/bin/chromium');
const loads = Number(opt('loads', 5)), seconds = Number(opt('seconds', 10));
const unthrottled = argv.includes('--unthrottled'), shot = opt('shot', '');
const scene = opt('scene', 'battle');

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({executablePath: chromium, headless: 'new',
  args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio', '--window-size=540,960',
         ...(unthrottled ? ['--disable-gpu-vsync', '--disable-frame-rate-limit'] : [])]});

async function open(args) {
  const page = await browser.newPage();
  await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
  if (args) await page.evaluateOnNewDocument(a => { window.mechlineArgs = a; }, args);
  return page;
}
const field = (dump, p, type, name) => {
  const o = dump.objects.find(x => x.path === p);
  const c = o && o.components.find(k => k.type === type);
  return c ? c.fields[name] : undefined;
};
const exec = (page, lines) => page.evaluate(l => Module.ccall('mechline_exec', 'number', ['string'], [l]), lines);
const dumpOf = async page => JSON.parse(await page.evaluate(() => Module.ccall('mechline_state_dump', 'string', [], [])));

try {
  const times = [];
  for (let i = 0; i < loads; ++i) {
    const page = await open(['--no-sound']);
    const t0 = Date.now();
    await page.goto(base);
    await page.waitForFunction(() => window.mechlineState === 'running', {timeout: 30000});
    for (;;) {
      const d = await dumpOf(page);
      if (d.objects.find(o => o.path === 'Canvas/Menu_Home' && o.active)) break;
      await sleep(20);
    }
    times.push(Date.now() - t0);
    await page.close();
  }
  times.sort((a, b) => a - b);
  console.log(`page load to the home menu: median ${times[times.length >> 1]} ms (${times.join(', ')} ms)`);

  let page;
  if (scene === 'battle') {
    // A battle as tools/screenshots.sh stages it: the two tutorials won through the debug
    // operation, then on Level_01 the player pays into the four creator zones, walks through the
    // war door with the robots built and stands in the fight (the battle camera's view).
    page = await open(['--no-sound', '--seed', '1']);
    await page.goto(base);
    await page.waitForFunction(() => window.mechlineState === 'running', {timeout: 30000});
    await sleep(300);
    await exec(page, 'tap 270 300');
    for (let tries = 0; tries < 20; ++tries) {
      const d = await dumpOf(page);
      if (field(d, 'LevelManager', 'LevelManager', 'levelData') === 'levels/Level_01.json' &&
          field(d, 'GameManager', 'GameManager', 'isGameStarted')) break;
      if (field(d, 'GameManager', 'GameManager', 'isGameStarted')) {
        await exec(page, 'call LevelManager.Debug_LevelComplete');
        await sleep(700);
      }
      await exec(page, 'click Canvas/Menu_Success/Btn_Continue');
      await sleep(500);
      await exec(page, 'tap 270 300');
      await sleep(500);
    }
    await exec(page, 'set PlayerManager.cashCount 5000');
    await exec(page, 'set Player.PlayerStackingActor.playerHP 100000');
    for (const z of [66, 47, 27, 10]) {
      await exec(page, `teleport Player 8 0 ${z}`);
      await sleep(5000);
    }
    await exec(page, 'teleport Player 70 0 7.5');
    await sleep(500);
    await exec(page, 'teleport Player 70 0 -30');
    await sleep(6000);
    console.log('Level_01: robots built, the player stands in the battle');
  } else {
    // The bot plays; F6 wins the two tutorials, so Level_01 comes next. Half a minute in, the bot
    // is still building robots: the picture is the factory.
    page = await open(['--autoplay', '--no-sound', '--seed', '1']);
    await page.goto(base);
    await page.waitForFunction(() => window.mechlineState === 'running', {timeout: 30000});
    for (let skipped = 0; skipped < 2;) {
      const d = await dumpOf(page);
      const level = field(d, 'LevelManager', 'LevelManager', 'levelData');
      if (level === 'levels/Level_01.json') break;
      if (field(d, 'GameManager', 'GameManager', 'isGameStarted')) {
        await page.keyboard.press('F6');
        await sleep(1500);
      }
      await sleep(300);
    }
    console.log('Level_01 started; the bot builds robots in the factory');
    await sleep(30000);
  }
  await page.evaluate(() => Module.ccall('mechline_frame_stats', 'string', ['number'], [1]));
  const rafs = await page.evaluate(s => new Promise(resolve => {
    const t = [];
    const tick = now => { t.push(now); if (now - t[0] < s * 1000) requestAnimationFrame(tick); else resolve(t); };
    requestAnimationFrame(tick);
  }), seconds);
  const stats = JSON.parse(await page.evaluate(() => Module.ccall('mechline_frame_stats', 'string', ['number'], [0])));
  const gaps = rafs.slice(1).map((v, i) => v - rafs[i]).sort((a, b) => a - b);
  const d = await dumpOf(page);
  const count = type => d.objects.filter(o => o.active && o.components.some(c => c.type === type)).length;
  console.log(`Level_01 ${scene} at 540x960 over ${seconds} s: ${(gaps.length / seconds).toFixed(1)} frames/s, ` +
              `frame interval median ${gaps[gaps.length >> 1].toFixed(1)} ms, 95th percentile ` +
              `${gaps[Math.floor(gaps.length * 0.95)].toFixed(1)} ms; the game's work per frame mean ` +
              `${stats.meanMs.toFixed(2)} ms, max ${stats.maxMs.toFixed(1)} ms over ${stats.frames} frames ` +
              `(level ${field(d, 'LevelManager', 'LevelManager', 'levelData')}, ${d.objects.length} objects)`);
  const attributes = await page.evaluate(() => {
    const a = document.getElementById('canvas').getContext('webgl2').getContextAttributes();
    return ['antialias', 'depth', 'stencil', 'alpha', 'preserveDrawingBuffer'].map(k => `${k} ${a[k]}`).join(', ');
  });
  console.log(`canvas ${await page.evaluate(() => `${canvas.width}x${canvas.height}`)}, WebGL context: ${attributes}; ` +
              `${count('RobotActor')} robots, ${count('HumanActor')} soldiers, ${count('EnemyVehicle')} vehicles`);
  if (shot) await page.screenshot({path: shot});
} finally {
  await browser.close();
  server.close();
}
