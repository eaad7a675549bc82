// The browser build in Debian's chromium, driven through the DevTools protocol: the page starts
// and reaches the world selection, takes touch, fits the window, plays a first level to a
// victory, keeps the progress over a reload, plays on when its storage is refused, and draws
// the same scenes as the native `bulwark shot`.
// Environment: BULWARK_WEB (the build-web folder), BULWARK_NATIVE (the native executable),
// BULWARK_SHOTS (where the pictures are left), CHROMIUM (default /usr/bin/chromium).
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve');

const webDir = path.resolve(process.env.BULWARK_WEB || path.join(__dirname, '../../build-web'));
const native = process.env.BULWARK_NATIVE;
const shots = path.resolve(process.env.BULWARK_SHOTS || path.join(webDir, 'test-shots'));
const scripts = __dirname;

let server, browser, base;

test.before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'bulwark.wasm')), `no browser build in ${webDir}`);
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(webDir, { '/scripts/': scripts });
  base = `http://127.0.0.1:${server.address().port}`;
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    protocolTimeout: 300000,
    // WebGL on the software path.
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
  });
});

test.after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

// A page of a fresh profile (its own storage) at 1280x720 with a touch screen.
async function freshPage(context) {
  const page = await (context || await browser.createBrowserContext()).newPage();
  await page.setViewport({ width: 1280, height: 720, hasTouch: true });
  page.errors = [];
  page.on('pageerror', e => page.errors.push(e.message));
  return page;
}

// Loads the page with the query (a script to play or a shot to stage) and waits for its verdict.
async function load(page, query) {
  await page.goto(`${base}/bulwark.html?${query}`);
  await page.waitForFunction(() => window.Module && Module.bulwarkResult, { timeout: 240000 });
  const result = await page.evaluate(() => Module.bulwarkResult);
  assert.ok(result.ok, `${query}: ${result.message}`);
  assert.deepStrictEqual(page.errors, []);
}

const runScript = (page, script) => load(page, `script=/scripts/${script}`);

async function waitForScene(page, scene, timeout) {
  await page.waitForFunction(s => window.Module && Module.bulwarkScene === s, { timeout }, scene);
}

// Pixel statistics of two PNG pictures of one size, decoded by the browser itself.
async function comparePictures(a, b) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (a64, b64) => {
      const decode = async b64 => {
        const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const ctx = canvas.getContext('2d');
        ctx.drawImage(bitmap, 0, 0);
        return ctx.getImageData(0, 0, bitmap.width, bitmap.height);
      };
      const [x, y] = [await decode(a64), await decode(b64)];
      if (x.width !== y.width || x.height !== y.height)
        return { sizes: `${x.width}x${x.height} and ${y.width}x${y.height}` };
      let total = 0, far = 0;
      for (let i = 0; i < x.data.length; i += 4) {
        const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]),
                           Math.abs(x.data[i + 2] - y.data[i + 2]));
        total += d;
        if (d > 48) far++;
      }
      const n = x.data.length / 4;
      return { mean: total / n, farShare: far / n };
    }, fs.readFileSync(a).toString('base64'), fs.readFileSync(b).toString('base64'));
  } finally {
    await page.close();
  }
}

// Rows of the page's picture: for each asked row, the share of its pixels that differ from the
// row's first one.
async function rowVariety(page, rows) {
  const png = await page.screenshot({ encoding: 'base64' });
  const probe = await browser.newPage();
  try {
    return await probe.evaluate(async (b64, rows) => {
      const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,' + b64)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const ctx = canvas.getContext('2d');
      ctx.drawImage(bitmap, 0, 0);
      return rows.map(row => {
        const d = ctx.getImageData(0, row, bitmap.width, 1).data;
        let other = 0;
        for (let i = 0; i < d.length; i += 4)
          if (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2]) > 24) other++;
        return other / bitmap.width;
      });
    }, png, rows);
  } finally {
    await probe.close();
  }
}

test('the page starts, reaches the world selection, takes touch and sound, and fits the window', async () => {
  const page = await freshPage();
  await page.goto(`${base}/bulwark.html`);
  await waitForScene(page, 'WorldSelection', 60000);
  assert.ok(await page.evaluate(() => Module.bulwarkFirstFrameMs > 0));
  // As a browser holds sound back until a gesture (this headless one does not): the first tap
  // starts it.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  await page.touchscreen.tap(640, 700);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 10000 });
  // A portrait window: the 16:9 scene (405 of the 1000 rows) keeps its shape between flat bars
  // above and below.
  await page.setViewport({ width: 720, height: 1000, hasTouch: true });
  await page.waitForFunction(() => Module.canvas.width === 720 && Module.canvas.height === 1000, { timeout: 10000 });
  await new Promise(r => setTimeout(r, 500));
  await page.screenshot({ path: path.join(shots, 'web-portrait.png') });
  const [top, aboveScene, middle, belowScene, bottom] = await rowVariety(page, [2, 285, 500, 715, 997]);
  for (const flat of [top, aboveScene, belowScene, bottom]) assert.ok(flat < 0.01, `bar rows vary: ${flat}`);
  assert.ok(middle > 0.2, `the middle row is flat: ${middle}`);
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('a swipe pages the level board, and only the first finger points', async () => {
  const page = await freshPage();
  await load(page, `shot=${encodeURIComponent('LevelSelection world=1')}&live`);
  const shot = name => page.screenshot({ path: path.join(shots, `web-board-${name}.png`) }).then(() =>
    path.join(shots, `web-board-${name}.png`));
  await new Promise(r => setTimeout(r, 1000));
  const first = await shot('first-half');
  // A second finger taps the first level while the first one swipes: the tap is no press.
  const finger = await page.touchscreen.touchStart(1000, 400);
  const second = await page.touchscreen.touchStart(240, 215);
  await second.end();
  for (let x = 950; x >= 300; x -= 50) await finger.move(x, 400);
  await finger.end();
  await new Promise(r => setTimeout(r, 2500));
  assert.strictEqual(await page.evaluate(() => Module.bulwarkScene), 'LevelSelection');
  const other = await shot('second-half');
  const moved = await comparePictures(first, other);
  assert.ok(moved.farShare > 0.03, `the board did not move: ${JSON.stringify(moved)}`);
  const back = await page.touchscreen.touchStart(300, 400);
  for (let x = 350; x <= 1000; x += 50) await back.move(x, 400);
  await back.end();
  await new Promise(r => setTimeout(r, 2500));
  const again = await comparePictures(first, await shot('back'));
  assert.ok(again.farShare < 0.02, `the board did not come back: ${JSON.stringify(again)}`);
  assert.deepStrictEqual(page.errors, []);
  await page.close();
});

test('a first level is won with touches and its star survives a reload', async () => {
  const context = await browser.createBrowserContext();
  const page = await freshPage(context);
  await runScript(page, 'first-victory.bwk');
  await page.screenshot({ path: path.join(shots, 'web-victory.png') });
  await page.waitForFunction(() => Module.bulwarkStorageIdle(), { timeout: 10000 });
  assert.strictEqual(await page.evaluate(() => Module.bulwarkStorageNotices), 0);
  await page.close();
  // A new tab of the same profile: the stars and gems come back from IndexedDB.
  const again = await freshPage(context);
  await runScript(again, 'progress-kept.bwk');
  await again.close();
});

test('refused storage is said once on screen and the game plays on', async () => {
  const page = await freshPage();
  await page.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = () => { throw new DOMException('The storage is refused.', 'SecurityError'); };
  });
  await runScript(page, 'first-victory.bwk');
  const notice = await page.$eval('#notice', n => ({ shown: n.dataset.shown, text: n.textContent }));
  assert.strictEqual(notice.shown, '1');
  assert.match(notice.text, /storage is full or refused/);
  await page.close();
});

for (const [name, args] of [
  ['world selection', ['WorldSelection']],
  ['battle', ['Gameplay', 'world=1', 'level=1']],
]) {
  test(`the ${name} looks as the native shot of it`, { skip: !native && 'BULWARK_NATIVE is not set' }, async t => {
    const page = await freshPage();
    await load(page, `shot=${encodeURIComponent(args.join(' '))}`);
    const web = path.join(shots, `web-${args[0]}.png`);
    const nat = path.join(shots, `native-${args[0]}.png`);
    await page.screenshot({ path: web });
    await page.close();
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'bulwark-web-shot-'));
    try {
      execFileSync(native, ['shot', ...args, '--size', '1280x720', '--out', nat, '--data-dir', data],
                   { stdio: ['ignore', 'ignore', 'inherit'] });
    } finally {
      fs.rmSync(data, { recursive: true, force: true });
    }
    const diff = await comparePictures(web, nat);
    t.diagnostic(`${name}: ${JSON.stringify(diff)}`);
    assert.strictEqual(diff.sizes, undefined, diff.sizes);
    // Blended edges and a few moving things differ; a moved or missing element would not.
    assert.ok(diff.mean < 4 && diff.farShare < 0.02, `${name}: ${JSON.stringify(diff)}`);
  });
}
