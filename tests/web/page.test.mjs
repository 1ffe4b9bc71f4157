// The page in headless Chromium (Debian's), in a phone-sized touch viewport, served from 127.0.0.1: it draws,
// autoplay wins, a reload resumes, touch plays, a second visit loads offline, and failures read as messages.
//   node --test tests/web/page.test.mjs      (scripts/web/test-page sets the paths up)
// SNOW_WEB_PAGE: the laid-out page (build/web); SNOW_NODE_MODULES: where playwright-core is;
// SNOW_SCREENSHOT: where to save a picture of the running page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { startServer } from '../../scripts/web/serve.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require(`${process.env.SNOW_NODE_MODULES}/playwright-core`);
const page_dir = process.env.SNOW_WEB_PAGE;
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const levelTimeout = 180_000;

let server;
let browser;

before(async () => {
  server = await startServer(page_dir);
  browser = await chromium.launch({
    executablePath: execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A page that keeps what its console said; `errors` are console errors and uncaught exceptions.
async function open(context, query = '') {
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${server.url}/index.html${query}`);
  return { page, lines, errors };
}

function waitForLine(page, lines, pattern, timeout = levelTimeout) {
  return page.waitForEvent('console', { predicate: () => lines.some((l) => pattern.test(l)), timeout })
    .catch(() => assert.fail(`no console line like ${pattern}; the last lines:\n${lines.slice(-8).join('\n')}`))
    .then(() => lines.find((l) => pattern.test(l)));
}

const running = (page) => page.waitForFunction(() => document.body.classList.contains('running'), null,
  { timeout: 60_000 });

// The store's folder is copied to IndexedDB after each write; waits for a copy made after now.
const copied = (page) => page.evaluate(() => new Promise((done) => {
  Module.onDataCopied = done;
  Module.snowCopyData();
}));

// Colours seen in the canvas: a drawn frame has the slope, the sky and the skiers, not one flat colour.
async function colours(page) {
  const png = await page.locator('#canvas').screenshot();
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height).getContext('2d');
    c.drawImage(img, 0, 0);
    const d = c.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | d[i + 2] >> 4);
    return seen.size;
  }, png.toString('base64'));
}

test('autoplay draws, wins level 1 with no console error, and a reload resumes at level 2', async () => {
  const context = await browser.newContext(phone);
  try {
    const { page, lines, errors } = await open(context, '?autoplay&levels=1&seed=3&mute');
    await running(page);
    let seen = 0;
    for (let tries = 0; tries < 40 && seen <= 12; ++tries) {
      await page.waitForTimeout(500);
      seen = await colours(page);
    }
    assert.ok(seen > 12, `the canvas shows a drawn frame (${seen} colours)`);
    const size = await page.evaluate(() => [canvas.width, canvas.height, devicePixelRatio]);
    assert.deepEqual(size, [780, 1688, 2], 'the canvas is as sharp as the screen');
    assert.match(await waitForLine(page, lines, /^run 1: level 1 /), /level 1 won/);
    if (process.env.SNOW_SCREENSHOT) await page.screenshot({ path: process.env.SNOW_SCREENSHOT });
    await copied(page);
    assert.deepEqual(errors, []);

    lines.length = 0;
    await page.reload();
    await running(page);
    await waitForLine(page, lines, /^run 1: level 2 /);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a touch press-and-drag starts a run and steers it to its end', async () => {
  const context = await browser.newContext(phone);
  try {
    const { page, lines, errors } = await open(context, '?seed=5&mute');
    await running(page);
    await page.waitForTimeout(2000);
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    // The start screen waits for a press in the middle of the slope; then the finger stays down and sweeps.
    await touch('touchStart', 195, 422);
    let x = 195;
    for (let step = 0; !lines.some((l) => /^run 1: /.test(l)) && step < 3000; ++step) {
      x = 195 + 60 * Math.sin(step / 25);
      await touch('touchMove', x, 422);
      await page.waitForTimeout(30);
    }
    await touch('touchEnd', x, 422);
    assert.match(await waitForLine(page, lines, /^run 1: level 1 /, 5_000), /level 1 (won|lost)/);
    const analytics = await page.evaluate(() => FS.readFile('/data/snowcrowd/analytics.jsonl', { encoding: 'utf8' }));
    assert.match(analytics, /start/i, 'the run was started by the touch');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('after one visit the page loads and plays with the network off', async () => {
  const context = await browser.newContext(phone);
  try {
    const { page, errors } = await open(context, '?mute');
    await running(page);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((done) => {
      if (navigator.serviceWorker.controller) done();
      else navigator.serviceWorker.addEventListener('controllerchange', done);
    })));
    await page.close();
    await context.setOffline(true);
    const { page: second, lines } = await open(context, '?autoplay&levels=1&seed=2&mute');
    await running(second);
    await waitForLine(second, lines, /^run 1: level /);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('what keeps the game from running is said in the page, not left as a blank canvas', async (t) => {
  const cases = [
    { name: 'no WebGL2', setup: (c) => c.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
      };
    }), expect: /needs WebGL 2/ },
    { name: 'the wasm does not download', setup: (c) => c.route(/snowcrowd\.(wasm|data)$/, (r) => r.abort()),
      expect: /could not be downloaded/ },
    { name: 'a flag a browser has no use for', query: '?report=r.json', expect: /could not start/,
      line: /not expected: --report/ },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const context = await browser.newContext(phone);
      try {
        if (c.setup) await c.setup(context);
        const { page, lines } = await open(context, c.query || '');
        await page.waitForFunction(() => window.snowcrowdFailed, null, { timeout: 60_000 });
        assert.match(await page.locator('#message').textContent(), c.expect);
        if (c.line) assert.ok(lines.some((l) => c.line.test(l)), lines.join('\n'));
      } finally {
        await context.close();
      }
    });
  }
});
