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
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');

const webDir = path.resolve(process.env.BULWARK_WEB || path.join(__dirname, '../../build-web'));
const native = process.env.BULWARK_NATIVE;
const shots = path.resolve(process.env.BULWARK_SHOTS || path.join(webDir, 'test-shots'));
const scripts = __dirname;

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.bwk': 'text/plain', '.png': 'image/png' };

// The page from build-web/, the scripts under /scripts/; nothing else is served.
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const name = decodeURIComponent(url.pathname);
    const root = name.startsWith('/scripts/') ? scripts : webDir;
    const file = path.join(root, path.normalize(name.replace(/^\/scripts\//, '/')));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let server, browser, base;

test.before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'bulwark.wasm')), `no browser build in ${webDir}`);
  fs.mkdirSync(shots, { recursive: true });
  server = await serve();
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

// Loads the page playing the script and waits for its verdict.
async function runScript(page, script) {
  await page.goto(`${base}/bulwark.html?script=/scripts/${script}`);
  await page.waitForFunction(() => window.Module && Module.bulwarkScript, { timeout: 240000 });
  const result = await page.evaluate(() => Module.bulwarkScript);
  assert.ok(result.ok, `${script}: ${result.message}`);
  assert.deepStrictEqual(page.errors, []);
}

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

for (const [name, script, args] of [
  ['world selection', 'world-selection.bwk', ['WorldSelection']],
  ['battle', 'battle.bwk', ['Gameplay', 'world=1', 'level=1']],
]) {
  test(`the ${name} looks as the native shot of it`, { skip: !native && 'BULWARK_NATIVE is not set' }, async t => {
    const page = await freshPage();
    await runScript(page, script);
    const web = path.join(shots, `web-${script.replace('.bwk', '.png')}`);
    const nat = path.join(shots, `native-${script.replace('.bwk', '.png')}`);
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
    assert.ok(diff.mean < 6 && diff.farShare < 0.03, `${name}: ${JSON.stringify(diff)}`);
  });
}
