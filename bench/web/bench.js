// Browser figures of the web build in headless Chromium at 1280x720, as "name value" lines:
// page load to the splash's first frame (median of RUNS fresh loads), and the frame times of a
// battle (world 1 level 1 with its waves running): the work of a frame (the game's step and
// the draw calls) and the time between two shown frames.
// Usage: node bench/web/bench.js BUILD_WEB_DIR [RUNS]
'use strict';
const path = require('node:path');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));
const { serve } = require('../../tests/web/serve');

const webDir = path.resolve(process.argv[2] || 'build-web');
const runs = Number(process.argv[3] || 5);

const percentile = (values, p) => {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.floor(p / 100 * v.length))];
};
const median = values => percentile(values, 50);
const sleep = ms => new Promise(r => setTimeout(r, ms));

(async () => {
  const server = await serve(webDir);
  const base = `http://127.0.0.1:${server.address().port}/bulwark.html`;
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                           headless: true, args: ['--no-sandbox', '--enable-unsafe-swiftshader'] });
  const fresh = async () => {
    const page = await (await browser.createBrowserContext()).newPage();
    await page.setViewport({ width: 1280, height: 720, hasTouch: true });
    return page;
  };

  // performance.now() counts from the start of the navigation.
  const firsts = [];
  for (let i = 0; i < runs; i++) {
    const page = await fresh();
    await page.goto(base);
    await page.waitForFunction(() => window.Module && Module.bulwarkFirstFrameMs > 0, { timeout: 60000 });
    firsts.push(await page.evaluate(() => Module.bulwarkFirstFrameMs));
    await page.close();
  }
  console.log(`web_first_frame_ms ${median(firsts).toFixed(0)}`);
  console.log(`web_first_frame_ms_max ${Math.max(...firsts).toFixed(0)}`);

  // A battle: the tutorial skipped and the first wave started by touches, then ten seconds.
  const page = await fresh();
  await page.goto(`${base}?shot=${encodeURIComponent('Gameplay world=1 level=1')}&live`);
  await page.waitForFunction(() => window.Module && Module.bulwarkResult, { timeout: 60000 });
  await page.touchscreen.tap(640, 607);   // the tutorial's skip
  await sleep(500);
  await page.touchscreen.tap(1187, 640);  // start
  await sleep(3000);
  const from = await page.evaluate(() => Module.bulwarkFrames.length);
  await sleep(10000);
  const frames = await page.evaluate(n => ({ work: Module.bulwarkFrames.slice(n), ends: Module.bulwarkFrameEnds.slice(n),
                                             scene: Module.bulwarkScene }), from);
  const gaps = frames.ends.slice(1).map((t, i) => t - frames.ends[i]);
  console.log(`web_battle_frames ${frames.work.length} (${frames.scene})`);
  console.log(`web_frame_work_p50_ms ${percentile(frames.work, 50).toFixed(2)}`);
  console.log(`web_frame_work_p99_ms ${percentile(frames.work, 99).toFixed(2)}`);
  console.log(`web_frame_interval_p50_ms ${percentile(gaps, 50).toFixed(1)}`);
  console.log(`web_frame_interval_p99_ms ${percentile(gaps, 99).toFixed(1)}`);
  await page.screenshot({ path: path.join(webDir, 'bench-battle.png') });
  await browser.close();
  server.close();
})();
